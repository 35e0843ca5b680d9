// A one-off transparency tween of a material's base colour, run at start or from a scene event.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

class MaterialAnimator : public engine::Behaviour {
  ENGINE_TYPE(MaterialAnimator, engine::Behaviour)

 public:
  std::shared_ptr<engine::Material> material;
  float alpha = 0;
  float duration = 1;
  bool CanAnimate = false;

  void Start() override;
  void AnimateAlpha();
  void AnimateMaterialAlpha(const std::shared_ptr<engine::Material>& target, float targetAlpha, float seconds);

  static void Reflect(engine::TypeBuilder<MaterialAnimator>& t);
};
