// MaterialAnimator: the base colour's alpha tween.
#include "pizza/MaterialAnimator.h"

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Fades a material's _BaseColor alpha to a set value, at start when CanAnimate is set or when
// AnimateAlpha is called. Both routes pass the same three fields to one tween.
void MaterialAnimator::Start() {
  if (CanAnimate) AnimateMaterialAlpha(material, alpha, duration);
}

void MaterialAnimator::AnimateAlpha() { AnimateMaterialAlpha(material, alpha, duration); }

void MaterialAnimator::AnimateMaterialAlpha(const std::shared_ptr<Material>& target, float targetAlpha,
                                            float seconds) {
  // The null test comes first, so an unset material is logged here and never dereferenced.
  if (!target || !target->HasProperty("_BaseColor")) {
    Log::Warning("Material does not have a '_Color' or '_BaseColor' property to modify alpha.");
    return;
  }
  // The tween's accessors hold a raw pointer, so the material has to live as long as the tween
  // runs.
  Material* m = target.get();
  tween::Alpha(target, [m] { return m->GetColor("_BaseColor"); },
               [m](const Color& c) { m->SetColor("_BaseColor", c); }, targetAlpha, seconds)
      .SetLink(this);
}

void MaterialAnimator::Reflect(TypeBuilder<MaterialAnimator>& t) {
  t.Field("material", &MaterialAnimator::material)
      .Field("alpha", &MaterialAnimator::alpha)
      .Field("duration", &MaterialAnimator::duration)
      .Field("CanAnimate", &MaterialAnimator::CanAnimate)
      .Operation("AnimateAlpha", &MaterialAnimator::AnimateAlpha);
}

BC_REGISTER(MaterialAnimator)
