// Outline registration and its targets.
#include "platform/render/Outline.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace engine {

// Enabling the component adds it to the current RenderWorld and disabling takes it out. Targets
// searches the object and its children afresh at each call, so renderers that were added or hidden
// since the last call need no bookkeeping here.
std::vector<Renderer*> Outline::Targets() const {
  std::vector<Renderer*> out;
  for (Renderer* r : GetGameObject().GetComponentsInChildren<Renderer>()) {
    if (r->IsVisible()) out.push_back(r);
  }
  return out;
}

void Outline::OnEnable() { RenderWorld::Current().Add(this); }
void Outline::OnDisable() { RenderWorld::Current().Remove(this); }

void Outline::Reflect(TypeBuilder<Outline>& t) {
  t.Field("color", &Outline::color).Field("width", &Outline::width);
}

}  // namespace engine

BC_REGISTER(engine::Outline)
