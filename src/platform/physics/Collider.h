// The base of every collider: the trigger flag, the centre offset, the enabled flag (inherited from
// Behaviour), and the registration with the world's physics scene while it is enabled and active.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
struct ShapeHandle;
class PhysicsScene;
}  // namespace physics_detail

// A collider takes part in physics exactly while it is enabled and its object is active. Its shape
// is given in the object's local space: it follows the transform, scale included. A collider moves
// with the nearest Rigidbody on its object or above it; without one it is static and follows its
// transform whenever code moves it. Triggers never push anything: they report what overlaps them.
//
// Messages, delivered after each physics step in this order: exits, enters, then stays.
// - Trigger enter / stay (every step while overlapping) / exit: between a trigger and any collider
//   overlapping it, with or without bodies on either side (two triggers tell each other too).
// - Collision enter / exit: between two solid colliders of which at least one has a dynamic body.
// - Pointer pressed / released: see PhysicsSystem.
// They go to every behaviour of the collider's object and, when that differs, of its body's object,
// enabled or not (so a message can switch a behaviour on), while that object is alive and active.
// A collider switched off, or whose object is deactivated or destroyed, gets the exits it owes
// delivered at that moment, once, to whichever sides are still active. A message whose collider
// died, or is being destroyed, before delivery is dropped (exits aside, to the living side).
class Collider : public Behaviour {
  ENGINE_TYPE(Collider, Behaviour)

 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  // Offset of the shape's centre in the object's local space.
  Vector3 Center() const { return center_; }
  void SetCenter(const Vector3& center);

  // The body this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;

  // Registration with the physics scene; the world calls these as the collider or its object is
  // switched on and off. Switching off delivers the trigger and collision exits the collider owes.
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Collider>& t);

 protected:
  // Subclass setters call this whenever the shape's size or data changes.
  void ShapeChanged();

 private:
  friend class physics_detail::PhysicsScene;
  // The Bullet shape for this collider at a world scale (absolute values, per local axis). Called
  // by the physics scene only, when the collider joins or its size or scale changes.
  virtual physics_detail::ShapeHandle CreateShape(const Vector3& scale) const = 0;
  // Static triangle meshes cannot be part of a moving body's shape; they follow their transform.
  virtual bool CanJoinBody() const { return true; }

  bool isTrigger_ = false;
  Vector3 center_{0, 0, 0};
  physics_detail::ColliderRecord* record_ = nullptr;  // set while registered with the scene
};

}  // namespace engine
