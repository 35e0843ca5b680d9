// The physics world system and the module's registration.
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

// Passes the world's frame, fixed-step and object callbacks on to one PhysicsScene, which does the
// actual work. The constructor creates that scene and the system owns it until its own end, so the
// callbacks use it without a null check. Input is handled at frame begin, the simulation advances
// in the fixed step, and debug drawing comes in the late update. Destruction and activation
// notices keep the scene in line with the objects it tracks.
PhysicsSystem::PhysicsSystem() : scene_(std::make_unique<physics_detail::PhysicsScene>()) {}

// Defaulted here and not in the header, where PhysicsScene is only forward-declared: unique_ptr
// needs the complete type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFrameBegin() { scene_->HandlePointer(); }

void PhysicsSystem::OnFixedStep(float step) { scene_->Step(step); }

void PhysicsSystem::OnLateUpdate() { scene_->DrawDebug(); }

void PhysicsSystem::OnObjectDestroyed(Object& object) {
  if (auto* rigidbody = dynamic_cast<Rigidbody*>(&object)) {
    scene_->RigidbodyDestroyed(*rigidbody);
  } else if (auto* collider = dynamic_cast<Collider*>(&object)) {
    scene_->RemoveCollider(*collider);  // normally gone already, at its OnDisable
  }
}

// The new state is not passed on; the scene gets just the object. Anything that is not a
// GameObject is ignored.
void PhysicsSystem::OnActiveChanged(Object& gameObject, bool) {
  if (auto* object = dynamic_cast<GameObject*>(&gameObject)) scene_->ObjectActiveChanged(*object);
}

void RegisterPhysics() {
  RegisterEnum<CapsuleDirection>(
      {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
  RegisterEnum<RigidbodyConstraints>({
      {"None", RigidbodyConstraints::None},
      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
      {"FreezePosition", RigidbodyConstraints::FreezePosition},
      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
      {"FreezeAll", RigidbodyConstraints::FreezeAll},
  });
  // Runs per world, so each one gets its own PhysicsSystem and scene.
  World::AddDefaultSystem([](World& world) { world.GetSystem<PhysicsSystem>(); });
}

}  // namespace engine
