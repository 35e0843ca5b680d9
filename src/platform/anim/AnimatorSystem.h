// Drives every enabled animator of the world once per frame after the tweens (scaled or unscaled
// time, by each animator's update mode), or once per physics step for those that animate physics.
#pragma once

#include "platform/core/WorldSystem.h"

#include <vector>

namespace engine {

class Animator;

class AnimatorSystem final : public WorldSystem {
 public:
  static AnimatorSystem& Current();
  // After the tweens of the frame (TweenSystem is 0), before LateUpdate.
  int Order() const override { return 100; }
  void OnAfterUpdate() override;
  void OnFixedStep(float step) override;
  void OnObjectDestroyed(Object& object) override;

  void Add(Animator* a);
  void Remove(Animator* a);
  const std::vector<Animator*>& Animators() const { return animators_; }

 private:
  void Run(bool physics, float step);
  std::vector<Animator*> animators_;
};

}  // namespace engine
