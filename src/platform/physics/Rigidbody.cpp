// Rigidbody settings, velocities and forces, passed on to its Bullet body when it has one.
#include "platform/physics/Rigidbody.h"

#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::FromBt;
using physics_detail::ToBt;

// Components are only made for an object of the current world; the scene picks the body up once
// its fields are set (scene data, copies), at the next physics work.
Rigidbody::Rigidbody() {
  if (World* world = World::CurrentOrNull())
    world->GetSystem<PhysicsSystem>().Scene().RigidbodyCreated(*this);
}

Rigidbody::~Rigidbody() = default;

// Looked up on each call and not cached, so it follows the current world. Null when there is no
// current world, which callers have to check.
physics_detail::PhysicsScene* Rigidbody::Scene() const {
  World* world = World::CurrentOrNull();
  return world ? &world->GetSystem<PhysicsSystem>().Scene() : nullptr;
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  // The field is stored first because the scene receives only the body, not the new mass.
  if (auto* scene = Scene()) scene->RigidbodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the mode it already has must not fall through, or the stored velocities below would be
  // cleared.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  velocity_ = angularVelocity_ = Vector3(0);
  if (auto* scene = Scene()) scene->RigidbodyModeChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (auto* scene = Scene()) scene->RigidbodySettingsChanged(*this);
}

// Only the field changes; unlike mass or gravity, the scene gets no notice of it.
void Rigidbody::SetDrag(float drag) { drag_ = drag; }

void Rigidbody::SetAngularDrag(float angularDrag) { angularDrag_ = angularDrag; }

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (auto* scene = Scene()) scene->RigidbodySettingsChanged(*this);
}

Vector3 Rigidbody::Velocity() const {
  // While in the simulation Bullet's live value counts, since velocity_ is not updated by this
  // getter and may be older.
  return record_ ? FromBt(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  // Stored before the body is looked up, so the value is kept even when EnsureBody gives no
  // record.
  velocity_ = velocity;
  BodyRecord* record = Scene() ? Scene()->EnsureBody(*this) : nullptr;
  if (!record || isKinematic_) return;
  // The factor scales each axis: (3, 2, 1) with a factor of (1, 0, 1) becomes (3, 0, 1), so a
  // locked axis gets no speed.
  record->body->setLinearVelocity(ToBt(velocity) * record->body->getLinearFactor());
  // Setting a velocity does not wake a Bullet body; without this a sleeping one would stay where
  // it is.
  record->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
  return record_ ? FromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  BodyRecord* record = Scene() ? Scene()->EnsureBody(*this) : nullptr;
  if (!record || isKinematic_) return;
  record->body->setAngularVelocity(ToBt(angularVelocity) * record->body->getAngularFactor());
  record->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // Checked before EnsureBody, so a force on a kinematic body does no work in the scene.
  if (isKinematic_) return;
  BodyRecord* record = Scene() ? Scene()->EnsureBody(*this) : nullptr;
  if (!record) return;
  btRigidBody& body = *record->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so it is multiplied by the mass first. With mass 2 the
      // inverse is 0.5, and an acceleration of 3 becomes a force of 6. An inverse mass of 0 gives
      // no force instead of a division by zero.
      body.applyCentralForce(ToBt(force) * (body.getInvMass() > 0 ? 1 / body.getInvMass() : 0));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // The factor applies to the added part only; the velocity the body already has is left as it
      // is.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  BodyRecord* record = Scene() ? Scene()->EnsureBody(*this) : nullptr;
  if (!record) return;
  btRigidBody& body = *record->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration: {
      // Torque = world inertia x angular acceleration.
      const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
      // A determinant of 0 means the matrix cannot be inverted, as when the inverse inertia about
      // one axis is 0; no torque is applied then. Otherwise, with inverse inertia 0.5 about an
      // axis, an angular acceleration of 2 becomes a torque of 4.
      if (inverse.determinant() != 0) body.applyTorque(inverse.inverse() * ToBt(torque));
      break;
    }
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
  // Nothing moves yet: the target waits in the record, and a later call before it is used replaces
  // it.
  if (BodyRecord* record = Scene() ? Scene()->EnsureBody(*this) : nullptr) record->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (BodyRecord* record = Scene() ? Scene()->EnsureBody(*this) : nullptr) {
    // Normalized because only a unit quaternion is a pure rotation.
    record->moveRotation = glm::normalize(rotation);
  }
}

void Rigidbody::Sleep() {
  BodyRecord* record = Scene() ? Scene()->EnsureBody(*this) : nullptr;
  if (!record || isKinematic_) return;
  // Both velocities are cleared before the state changes, so the body does not resume its old
  // motion when it wakes.
  record->body->setLinearVelocity(btVector3(0, 0, 0));
  record->body->setAngularVelocity(btVector3(0, 0, 0));
  record->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  BodyRecord* record = Scene() ? Scene()->EnsureBody(*this) : nullptr;
  if (record && !isKinematic_) record->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // Reads record_ directly instead of calling EnsureBody, so asking never adds the body to the
  // simulation. Out of it, or kinematic, the answer is false.
  return record_ && !isKinematic_ && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  // Binds the members and not the setters, so filling them in does not notify the scene.
  // Velocities are runtime state and are left out.
  t.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("constraints", &Rigidbody::constraints_);
}

}  // namespace engine

BC_REGISTER(engine::Rigidbody)
