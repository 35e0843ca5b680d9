// The base of the IK components: an animator calls Solve on each enabled one on its object after
// it has written the pose of a pass, in component order, before renderers read the bones.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace engine {

class Animator;

class AnimatorIK : public Behaviour {
 public:
  // Adjusts the posed bones. Called by Animator::Advance with the animator on the same object.
  virtual void Solve(Animator& animator) = 0;

  using ReflectBase = Behaviour;
  static constexpr const char* StaticTypeName() { return "AnimatorIK"; }
};

}  // namespace engine
