// Feet on the ground by rays, the pelvis lowered for the lower foot.
#include "platform/anim/GrounderIK.h"

#include "platform/anim/Animator.h"
#include "platform/anim/IKSolvers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GrounderIK::Solve(Animator& animator) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  Transform* hips = animator.GetBoneTransform(HumanBodyBones::Hips);
  if (w <= 0 || !hips) return;
  struct Leg {
    HumanBodyBones upper, lower, foot;
    float offset = 0;  // ground height under the foot, from the character's own ground plane
    Vector3 normal{0, 1, 0};
    bool hit = false;
  };
  Leg legs[2] = {{HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
                 {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot}};
  const Transform& root = animator.GetTransform();
  const Vector3 up = root.Up();
  const float base = root.Position().y;  // the character stands on its origin
  float lowest = 0;
  for (Leg& leg : legs) {
    Transform* foot = animator.GetBoneTransform(leg.foot);
    if (!foot) continue;
    const Vector3 p = foot->Position();
    // From above the step the foot might stand on, down past the dip it might reach.
    const Vector3 from(p.x, base + maxStep, p.z);
    auto hit = Physics::Raycast(from, -math::Up(), maxStep * 2, groundMask, QueryTriggerInteraction::Ignore);
    if (!hit) continue;
    leg.hit = true;
    leg.offset = std::clamp(hit->point.y - base, -maxStep, maxStep);
    leg.normal = hit->normal;
    lowest = std::min(lowest, leg.offset);
  }
  // The pelvis drops by the lower foot's dip, so that leg can reach; never rises.
  const float wanted = lowest * w;
  const float dt = Time::DeltaTime();
  pelvisOffset_ = pelvisSpeed > 0 && dt > 0 ? pelvisOffset_ + (wanted - pelvisOffset_) * std::min(1.0f, pelvisSpeed * dt)
                                            : wanted;
  if (pelvisOffset_ != 0) hips->SetPosition(hips->Position() + up * pelvisOffset_);
  for (const Leg& leg : legs) {
    if (!leg.hit) continue;
    Transform* upper = animator.GetBoneTransform(leg.upper);
    Transform* lower = animator.GetBoneTransform(leg.lower);
    Transform* foot = animator.GetBoneTransform(leg.foot);
    if (!upper || !lower || !foot) continue;
    // The animated foot height above its own ground, kept above the real ground under it.
    const Vector3 target = foot->Position() + up * (leg.offset * w - pelvisOffset_);
    const Vector3 pole = lower->Position() + root.Forward() * 0.5f;
    const Quaternion footBefore = foot->Rotation();
    SolveTwoBone(*upper, *lower, *foot, target, pole, 1);
    // The foot keeps its animated turn, tilted onto the slope.
    const Quaternion tilt = glm::slerp(Quaternion(1, 0, 0, 0), FromToRotation(math::Up(), leg.normal),
                                       std::clamp(footRotationWeight, 0.0f, 1.0f) * w);
    foot->SetRotation(glm::normalize(tilt * footBefore));
  }
}

void GrounderIK::Reflect(TypeBuilder<GrounderIK>& t) {
  t.Field("weight", &GrounderIK::weight)
      .Field("groundMask", &GrounderIK::groundMask)
      .Field("maxStep", &GrounderIK::maxStep)
      .Field("pelvisSpeed", &GrounderIK::pelvisSpeed)
      .Field("footRotationWeight", &GrounderIK::footRotationWeight);
}

BC_REGISTER(GrounderIK)

}  // namespace engine
