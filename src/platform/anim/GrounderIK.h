// A ray-based foot grounder: after the animation each foot casts a ray down at the ground; feet are
// lifted onto steps and lowered into dips (two-bone leg IK), and the pelvis goes down as far as the
// lower foot needs, so both feet reach. Walkers switch it off while a cut-scene drives the body.
#pragma once

#include "platform/anim/AnimatorIK.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace engine {

class GrounderIK : public AnimatorIK {
  ENGINE_TYPE(GrounderIK, AnimatorIK)

 public:
  float weight = 1;
  uint32_t groundMask = 0xffffffffu & ~(1u << 2);  // everything but "Ignore Raycast"
  float maxStep = 0.4f;    // metres a foot may go up or down
  float pelvisSpeed = 0;   // how fast the pelvis follows (per second); 0: at once
  float footRotationWeight = 1;  // feet turned to lie on the ground's slope

  // What the last solve did (tests, debugging).
  float PelvisOffset() const { return pelvisOffset_; }

  void Solve(Animator& animator) override;
  static void Reflect(TypeBuilder<GrounderIK>& t);

 private:
  float pelvisOffset_ = 0;
};

}  // namespace engine
