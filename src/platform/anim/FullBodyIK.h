// Limb IK for a humanoid after the animation: each hand and foot has an effector that pulls it to a
// target node with a position weight and a rotation weight, the elbow or knee bending toward a bend
// goal (or the natural side when none is set). Dialogue actions put hands on things with it.
#pragma once

#include "platform/anim/AnimatorIK.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class Transform;

struct IKEffector {
  ENGINE_RECORD(IKEffector)
  Ref<Transform> target;    // none: the effector does nothing
  float positionWeight = 0;
  float rotationWeight = 0;
  Ref<Transform> bendGoal;  // where the elbow or knee points; none: back for elbows, forward for knees
  static void Reflect(TypeBuilder<IKEffector>& t);
};

enum class IKLimb { LeftHand, RightHand, LeftFoot, RightFoot };

class FullBodyIK : public AnimatorIK {
  ENGINE_TYPE(FullBodyIK, AnimatorIK)

 public:
  IKEffector leftHand, rightHand, leftFoot, rightFoot;

  IKEffector& Effector(IKLimb limb);
  void SetTarget(IKLimb limb, Transform* target);
  void SetPositionWeight(IKLimb limb, float weight);
  void SetRotationWeight(IKLimb limb, float weight);

  void Solve(Animator& animator) override;
  static void Reflect(TypeBuilder<FullBodyIK>& t);
};

}  // namespace engine
