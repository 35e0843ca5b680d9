// Grounder: the ray-based ground test and snap of the walking characters.
#include "core/Grounder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"

using namespace engine;

namespace {

// The shortest turn taking direction `a` onto direction `b` (both unit length).
Quaternion FromTo(const Vector3& a, const Vector3& b) {
  // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN.
  const float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const Vector3 axis = glm::cross(a, b);
  // Parallel directions have no usable cross product: the same direction needs no turn, the
  // opposite one a half turn about x.
  if (glm::length(axis) < 1e-6f) return d > 0 ? Quaternion(1, 0, 0, 0) : glm::angleAxis(glm::pi<float>(), Vector3(1, 0, 0));
  return glm::angleAxis(std::acos(d), glm::normalize(axis));
}

}  // namespace

bool Grounder::Grounded(Transform* node, float distance, float offset, uint32_t mask, Kel_CharacterController*) {
  if (!node || GroundCheckOffset.empty()) return false;
  const Vector3 pos = node->Position();
  const Quaternion rot = node->Rotation();
  // Rays start distance above the node and reach offset below it: 0.5 and 0.2 give a ray of 0.7.
  const float length = distance + offset;
  float heights = pos.y;  // the node's own height is one of the N + 1 values
  Vector3 normals(0);
  int hits = 0;
  for (const Vector3& p : GroundCheckOffset) {
    const Vector3 origin = pos + rot * p + Vector3(0, distance, 0);
    const auto hit = length > 0 ? Physics::Raycast(origin, {0, -1, 0}, length, mask, QueryTriggerInteraction::Ignore)
                                : std::nullopt;
    if (Debuging) {
      DebugDraw::Line(origin, origin + Vector3(0, -length, 0), hit ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
    }
    if (hit) {
      heights += hit->point.y;
      normals += hit->normal;
      ++hits;
    } else {
      // A miss counts as the node's own height, so the divisor stays n + 1. With the node at 1.0
      // and four points, two of them hitting at 0.8, the target is 4.6 / 5 = 0.92.
      heights += pos.y;
    }
  }
  // With no hit the node is left untouched.
  if (hits == 0) return false;
  const float dt = Time::DeltaTime();
  const float n = static_cast<float>(GroundCheckOffset.size());
  const float target = heights / (n + 1);
  Vector3 at = pos;
  // Exponential easing covers a share of the gap that stays below 1 for a positive speed, so it
  // cannot overshoot: speed 10 over 0.02 s closes about 18 percent.
  at.y = pos.y + (target - pos.y) * (1 - std::exp(-PositionSpeed * dt));
  node->SetPosition(at);
  if (HandleRotation) {
    const Vector3 normal = normals / n;
    // Normals that cancel out give no direction to align to.
    if (glm::length(normal) > 1e-5f) {
      const Vector3 up = node->Up();
      const Quaternion onto = FromTo(glm::normalize(up), glm::normalize(normal));
      // The turn is applied in world space on top of the current rotation, which tilts the node
      // without choosing a new heading; the clamp stops a long frame from turning past the ground
      // normal.
      node->SetRotation(math::Slerp(rot, onto * rot, std::clamp(RotationSpeed * dt, 0.0f, 1.0f)));
    }
  }
  return true;
}

void Grounder::Reflect(TypeBuilder<Grounder>& t) {
  t.Field("HandleRotation", &Grounder::HandleRotation)
      .Field("PositionSpeed", &Grounder::PositionSpeed)
      .Field("RotationSpeed", &Grounder::RotationSpeed)
      .Field("GroundCheckOffset", &Grounder::GroundCheckOffset)
      .Field("Debuging", &Grounder::Debuging);
}

BC_REGISTER(Grounder)
