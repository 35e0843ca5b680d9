// What a collision message tells the behaviours of each side: the other collider and its body, where
// the two touch, and how hard they met.
#pragma once

#include "platform/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // unit length, pointing from the other collider towards this one
  float separation = 0;     // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Valid for the duration of the message only: keep Ref<> handles to anything needed later.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // the other collider's body, if it has one
  GameObject* gameObject = nullptr;    // the other body's object, else the other collider's
  Transform* transform = nullptr;      // gameObject's transform
  std::vector<ContactPoint> contacts;  // empty in exit messages
  // The other side's velocity minus this side's, as they were before the step that made contact.
  Vector3 relativeVelocity{0, 0, 0};
  // Total impulse the solver applied to this side in that step (zero in exit messages).
  Vector3 impulse{0, 0, 0};
};

}  // namespace engine
