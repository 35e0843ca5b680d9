// A physics body: mass, gravity, drag, axis locks, velocities and forces. Every enabled collider on
// its object and below it (down to the next body) makes up its shape.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

#include <cstdint>

namespace engine {

namespace physics_detail {
struct BodyRecord;
class PhysicsScene;
}  // namespace physics_detail

// Axis locks, as flags; combine with |.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

enum class ForceMode {
  Force,           // mass x acceleration, spread over the next step
  Acceleration,    // ignores mass, spread over the next step
  Impulse,         // an instant change of momentum
  VelocityChange,  // an instant change of velocity, ignoring mass
};

// A dynamic body is moved by the simulation and writes its pose back to its transform after each
// step; setting its transform from code teleports it (velocity kept). A kinematic body is moved only
// by code (its transform, or MovePosition/MoveRotation) and pushes dynamic bodies out of its way.
// Switching between the two is allowed at any time; a body that becomes dynamic starts at rest.
// Parenting works as expected: a kinematic body under a moving node rides along with it.
class Rigidbody final : public Component {
  ENGINE_TYPE(Rigidbody, Component)

 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // Velocity lost per second, as a fraction: v *= 1 / (1 + drag * step) each step.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  // Locks in world axes.
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // World-space, units per second; angular velocity in radians per second about each world axis.
  Vector3 Velocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& angularVelocity);
  // Ignored by kinematic bodies, like every force.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // Moves the body to a world pose during the next step; a kinematic body gets the velocity that
  // motion implies, so what it touches is pushed along. The transform follows after the step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  // Resting bodies fall asleep by themselves and wake when touched, pushed or moved.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  static void Reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class physics_detail::PhysicsScene;
  physics_detail::PhysicsScene* Scene() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // What the body starts with when it joins the simulation, and what reads return while it is out.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  physics_detail::BodyRecord* record_ = nullptr;  // set while the body is in the simulation
};

}  // namespace engine
