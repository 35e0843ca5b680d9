// Look-at IK over the spine chain of a humanoid rig.
#include "platform/anim/LookAtIK.h"

#include "platform/anim/Animator.h"
#include "platform/anim/IKSolvers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LookAtIK::SetLookAtPosition(const Vector3& point) {
  point_ = point;
  hasPoint_ = true;
}

void LookAtIK::SetLookAtWeight(float w, float body, float head, float clamp) {
  weight = w;
  bodyWeight = body;
  headWeight = head;
  clampWeight = clamp;
}

void LookAtIK::Solve(Animator& animator) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  if (w <= 0) return;
  Transform* headBone = animator.GetBoneTransform(HumanBodyBones::Head);
  if (!headBone) return;
  Vector3 goal;
  if (Transform* t = target.Get()) {
    goal = t->Position();
  } else if (hasPoint_) {
    goal = point_;
  } else {
    return;
  }
  // The face looks along the character's forward at rest; each bone carries that direction.
  const Vector3 forward = animator.GetTransform().Forward();
  const float maxAngle = 180.0f * (1.0f - std::clamp(clampWeight, 0.0f, 1.0f));
  if (maxAngle <= 0) return;
  // Where the head should look from where it is now, clamped to a cone about the forward.
  auto wanted = [&](Vector3& want) {
    want = goal - headBone->Position();
    if (glm::length(want) < 1e-4f) return false;
    want = glm::normalize(want);
    const float angle = std::acos(std::clamp(glm::dot(forward, want), -1.0f, 1.0f)) * math::kRad2Deg;
    if (angle > maxAngle) want = glm::slerp(Quaternion(1, 0, 0, 0), FromToRotation(forward, want), maxAngle / angle) * forward;
    return true;
  };
  struct Link {
    HumanBodyBones bone;
    float share;
  };
  const float body = std::clamp(bodyWeight, 0.0f, 1.0f);
  const float head = std::clamp(headWeight, 0.0f, 1.0f);
  const Link chain[] = {{HumanBodyBones::Spine, body * 0.5f},
                        {HumanBodyBones::Chest, body * 0.5f},
                        {HumanBodyBones::Neck, head * 0.4f},
                        {HumanBodyBones::Head, head}};
  // The face direction in the head's own frame: the character's forward in the rest pose.
  const Rig& rig = animator.GetRig();
  Quaternion restHead(1, 0, 0, 0);
  for (size_t j = 0; j < rig.joints.size(); ++j) {
    if (rig.joints[j].Get() != headBone) continue;
    for (int k = static_cast<int>(j); k >= 0; k = rig.parents[static_cast<size_t>(k)])
      restHead = rig.rest[static_cast<size_t>(k)].rotation * restHead;
    break;
  }
  const Vector3 faceLocal = glm::inverse(restHead) * math::Forward();
  float done = 0;
  for (const Link& link : chain) {
    Transform* bone = animator.GetBoneTransform(link.bone);
    if (!bone || link.share <= 0) continue;
    // Of what is left of the turn, this bone takes its share (the head takes all that remains).
    Vector3 want;
    if (!wanted(want)) return;
    const Vector3 face = headBone->Rotation() * faceLocal;
    const float part = link.bone == HumanBodyBones::Head ? 1.0f : std::min(1.0f, link.share / std::max(1e-4f, 1 - done));
    AimBone(*bone, face, want, part * w * (link.bone == HumanBodyBones::Head ? head : 1.0f));
    done = std::min(1.0f, done + link.share);
  }
}

void LookAtIK::Reflect(TypeBuilder<LookAtIK>& t) {
  t.Field("target", &LookAtIK::target)
      .Field("weight", &LookAtIK::weight)
      .Field("bodyWeight", &LookAtIK::bodyWeight)
      .Field("headWeight", &LookAtIK::headWeight)
      .Field("clampWeight", &LookAtIK::clampWeight);
}

BC_REGISTER(LookAtIK)

}  // namespace engine
