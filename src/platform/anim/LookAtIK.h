// Look-at IK: turns the spine, neck and head of a humanoid toward a point after the animation, the
// body taking `bodyWeight` of the turn and the head the rest, clamped to a cone in front of the
// character. Drives characters that look at the player (dialogue, the NPC's camera glance).
#pragma once

#include "platform/anim/AnimatorIK.h"
#include "platform/core/Math.h"

namespace engine {

class Transform;

class LookAtIK : public AnimatorIK {
  ENGINE_TYPE(LookAtIK, AnimatorIK)

 public:
  Ref<Transform> target;    // looked at when set; else the point given by SetLookAtPosition
  float weight = 1;         // 0 off .. 1 full
  float bodyWeight = 0.3f;  // share of the turn the spine and chest take
  float headWeight = 1;     // how much of the rest the neck and head take
  float clampWeight = 0.5f; // 0: look anywhere; 0.5: up to 90 degrees off forward; 1: never turn

  void SetLookAtPosition(const Vector3& point);
  void SetLookAtWeight(float weight, float bodyWeight = 0.3f, float headWeight = 1, float clampWeight = 0.5f);

  void Solve(Animator& animator) override;
  static void Reflect(TypeBuilder<LookAtIK>& t);

 private:
  Vector3 point_{0, 0, 0};
  bool hasPoint_ = false;
};

}  // namespace engine
