// Collider registration and the settings every collider shares.
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {
physics_detail::PhysicsScene& SceneOfCurrentWorld() {
  return World::Current().GetSystem<PhysicsSystem>().Scene();
}
}  // namespace

// The scene owns the record; a collider freed with its world leaves it to the scene's teardown.
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
  if (record_) return record_->attached ? record_->attached->rigidbody : nullptr;
  return GetGameObject().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() { SceneOfCurrentWorld().AddCollider(*this); }

void Collider::OnDisable() { SceneOfCurrentWorld().RemoveCollider(*this); }

void Collider::ShapeChanged() {
  if (record_) SceneOfCurrentWorld().ColliderChanged(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
}

}  // namespace engine
