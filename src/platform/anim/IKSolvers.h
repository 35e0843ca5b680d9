// The IK maths the IK components share, on transforms in world space: two-bone limbs with a pole,
// and turning a bone's axis toward a direction. Pure functions: the components decide weights.
#pragma once

#include "platform/core/Math.h"

namespace engine {

class Transform;

// Bends root -> mid -> tip so the tip reaches `target` (or, out of reach, stretches straight toward
// it), with the limb's bend in the plane of `pole` (a point the middle joint should point at).
// `weight` blends from the pose as it was (0) to the solved one (1). Bone lengths never change.
void SolveTwoBone(Transform& root, Transform& mid, Transform& tip, const Vector3& target, const Vector3& pole,
                  float weight);

// The rotation taking direction `from` to direction `to` the short way (identity for zero vectors).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Turns `bone` (in world space) so that `axis` (a direction the bone carries, world space now)
// moves toward `direction`, by `weight` of the full turn.
void AimBone(Transform& bone, const Vector3& axis, const Vector3& direction, float weight);

}  // namespace engine
