// CrosshairShape: follows the dot's colour, which the aim ray sets.
#include "core/CrosshairShape.h"

#include "platform/core/Registrar.h"

using namespace engine;

bool CrosshairShape::ShowsUsable() const {
  const GameObject* u = Usable.Get();
  return u && u->ActiveSelf();
}

void CrosshairShape::LateUpdate() {
  Image* dot = Dot.Get();
  GameObject* usable = Usable.Get();
  if (!dot || !usable) return;
  // The aim colours the dot green over something usable and white otherwise.
  const Color c = dot->color;
  const bool on = c.g > 0.5f && c.r < 0.5f && c.b < 0.5f;
  if (usable->ActiveSelf() != on) usable->SetActive(on);
}

void CrosshairShape::Reflect(TypeBuilder<CrosshairShape>& t) {
  t.Field("Dot", &CrosshairShape::Dot).Field("Usable", &CrosshairShape::Usable);
}

BC_REGISTER(CrosshairShape)
