// Two-bone IK by the law of cosines, and aiming.
#include "platform/anim/IKSolvers.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion FromToRotation(const Vector3& fromIn, const Vector3& toIn) {
  const float lf = glm::length(fromIn), lt = glm::length(toIn);
  if (lf < 1e-8f || lt < 1e-8f) return Quaternion(1, 0, 0, 0);
  const Vector3 from = fromIn / lf, to = toIn / lt;
  const float d = glm::dot(from, to);
  if (d > 1 - 1e-7f) return Quaternion(1, 0, 0, 0);
  if (d < -1 + 1e-7f) {
    // Opposite: half a turn about any axis across `from`.
    Vector3 axis = glm::cross(Vector3(1, 0, 0), from);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(Vector3(0, 1, 0), from);
    return glm::angleAxis(math::kPi, glm::normalize(axis));
  }
  const Vector3 axis = glm::cross(from, to);
  return glm::normalize(Quaternion(1 + d, axis.x, axis.y, axis.z));
}

void AimBone(Transform& bone, const Vector3& axis, const Vector3& direction, float weight) {
  if (weight <= 0) return;
  const Quaternion turn = FromToRotation(axis, direction);
  const Quaternion part = glm::slerp(Quaternion(1, 0, 0, 0), turn, std::min(weight, 1.0f));
  bone.SetRotation(glm::normalize(part * bone.Rotation()));
}

void SolveTwoBone(Transform& root, Transform& mid, Transform& tip, const Vector3& target, const Vector3& pole,
                  float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0) return;
  const Quaternion rootBefore = root.Rotation(), midBefore = mid.Rotation();
  const Vector3 a = root.Position(), b = mid.Position(), c = tip.Position();
  const float upper = glm::length(b - a), lower = glm::length(c - b);
  if (upper < 1e-6f || lower < 1e-6f) return;
  const Vector3 toTarget = target - a;
  const float reach = std::clamp(glm::length(toTarget), std::abs(upper - lower) + 1e-4f, upper + lower - 1e-4f);

  // 1. The triangle root-middle-tip with the tip `reach` away, in the plane of the aim and the pole,
  // bent toward the pole: the limb never flips through straight.
  Vector3 aim = glm::length(toTarget) > 1e-6f ? toTarget / glm::length(toTarget) : glm::normalize(c - a);
  Vector3 poleDir = pole - a;
  poleDir -= aim * glm::dot(poleDir, aim);
  if (glm::length(poleDir) < 1e-6f) {
    poleDir = (b - a) - aim * glm::dot(b - a, aim);
    if (glm::length(poleDir) < 1e-6f) poleDir = glm::cross(aim, std::abs(aim.y) < 0.9f ? math::Up() : math::Right());
  }
  poleDir = glm::normalize(poleDir);
  const float cosRoot = std::clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
  const float rootAngle = std::acos(cosRoot);
  // Where the middle joint and the tip should be.
  const Vector3 wantMid = a + (aim * std::cos(rootAngle) + poleDir * std::sin(rootAngle)) * upper;
  const Vector3 wantTip = a + aim * reach;

  // 2. Turn the root so the middle joint goes where it should, then the middle so the tip does.
  root.SetRotation(glm::normalize(FromToRotation(b - a, wantMid - a) * root.Rotation()));
  const Vector3 midNow = mid.Position(), tipNow = tip.Position();
  mid.SetRotation(glm::normalize(FromToRotation(tipNow - midNow, wantTip - midNow) * mid.Rotation()));

  if (weight < 1) {
    root.SetRotation(glm::slerp(rootBefore, root.Rotation(), weight));
    mid.SetRotation(glm::slerp(midBefore, mid.Rotation(), weight));
  }
}

}  // namespace engine
