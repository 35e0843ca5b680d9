// Hand and foot effectors solved as two-bone limbs of the humanoid rig.
#include "platform/anim/FullBodyIK.h"

#include "platform/anim/Animator.h"
#include "platform/anim/IKSolvers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace engine {

// Pulls the hands and feet of a posed humanoid toward target nodes, blended by weights from 0 to
// 1. The setters or the reflected fields fill the effectors, and Solve reads them limb by limb,
// placing the tip first and turning it afterwards. Nothing is stored between solves, so each one
// starts from the pose the bones hold at that moment.
void IKEffector::Reflect(TypeBuilder<IKEffector>& t) {
  t.Field("target", &IKEffector::target)
      .Field("positionWeight", &IKEffector::positionWeight)
      .Field("rotationWeight", &IKEffector::rotationWeight)
      .Field("bendGoal", &IKEffector::bendGoal);
}

IKEffector& FullBodyIK::Effector(IKLimb limb) {
  switch (limb) {
    case IKLimb::LeftHand:
      return leftHand;
    case IKLimb::RightHand:
      return rightHand;
    case IKLimb::LeftFoot:
      return leftFoot;
    case IKLimb::RightFoot:
      break;
  }
  // RightFoot leaves the switch to get here, so a value outside the enum also gets a valid
  // reference, the right foot's.
  return rightFoot;
}

void FullBodyIK::SetTarget(IKLimb limb, Transform* target) { Effector(limb).target = target; }
void FullBodyIK::SetPositionWeight(IKLimb limb, float w) { Effector(limb).positionWeight = std::clamp(w, 0.0f, 1.0f); }
void FullBodyIK::SetRotationWeight(IKLimb limb, float w) { Effector(limb).rotationWeight = std::clamp(w, 0.0f, 1.0f); }

void FullBodyIK::Solve(Animator& animator) {
  struct Chain {
    IKEffector* effector;
    HumanBodyBones root, mid, tip;
    float bendForward;  // +1 knees bend forward, -1 elbows bend back
  };
  const Chain chains[] = {
      {&leftHand, HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand, -1},
      {&rightHand, HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand, -1},
      {&leftFoot, HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot, 1},
      {&rightFoot, HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot, 1},
  };
  const Vector3 forward = animator.GetTransform().Forward();
  for (const Chain& c : chains) {
    Transform* target = c.effector->target.Get();
    if (!target) continue;
    Transform* root = animator.GetBoneTransform(c.root);
    Transform* mid = animator.GetBoneTransform(c.mid);
    Transform* tip = animator.GetBoneTransform(c.tip);
    if (!root || !mid || !tip) continue;
    // Clamped again because the fields are public and reflected, so a weight can get here without
    // its setter.
    const float pw = std::clamp(c.effector->positionWeight, 0.0f, 1.0f);
    if (pw > 0) {
      // Taken from the joint's current position, so the pole follows the pose: an elbow's 0.5 * -1
      // puts it half a unit behind.
      Vector3 pole = mid->Position() + forward * (0.5f * c.bendForward);
      if (Transform* goal = c.effector->bendGoal.Get()) pole = goal->Position();
      SolveTwoBone(*root, *mid, *tip, target->Position(), pole, pw);
    }
    const float rw = std::clamp(c.effector->rotationWeight, 0.0f, 1.0f);
    // Comes after the position solve, since turning the bones above would carry the tip's rotation
    // along. With rw 0.5 the tip stops halfway to the target's rotation; with pw 0 this step still
    // runs alone.
    if (rw > 0) tip->SetRotation(glm::slerp(tip->Rotation(), target->Rotation(), rw));
  }
}

void FullBodyIK::Reflect(TypeBuilder<FullBodyIK>& t) {
  t.Field("leftHand", &FullBodyIK::leftHand)
      .Field("rightHand", &FullBodyIK::rightHand)
      .Field("leftFoot", &FullBodyIK::leftFoot)
      .Field("rightFoot", &FullBodyIK::rightFoot);
}

BC_REGISTER(FullBodyIK)

}  // namespace engine
