// Keeps the Bullet world of one game world in step with its colliders, bodies and transforms, and
// runs the fixed step: mirror what code moved, simulate, write dynamic poses back, send messages.
#include "platform/physics/PhysicsScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

// This is the floor that ApplyBodySettings puts under a dynamic body's mass. Bullet reads a mass
// of zero as "static", so a dynamic body set to 0 gets 0.0001 and stays movable.
constexpr float kMinMass = 1e-4f;
constexpr float kFriction = 0.6f;
// Bullet's own thresholds (0.8 units/s) would stop a box still sliding at walking pace.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// An absolute tolerance per component, shared by positions, scales and quaternions. Differences up
// to it do not trigger a rebuild or a new child pose.
constexpr float kPoseEpsilon = 1e-5f;

// The user index tells what the user pointer points at: a BodyRecord for kBodyObject, a
// ColliderRecord for kStandaloneObject. It must be tested before the cast, so standalone colliders
// yield null here.
const Transform* BodyTransformOf(const btCollisionObject* object) {
  if (object->getUserIndex() != kBodyObject) return nullptr;
  return static_cast<const BodyRecord*>(object->getUserPointer())->transform;
}

// A kinematic body riding under a moving body (a box carried in front of the player) does not push
// the body that carries it.
bool CarriedBy(const btCollisionObject* rider, const btCollisionObject* carrier) {
  if (!rider->isKinematicObject() || carrier->isStaticOrKinematicObject()) return false;
  const Transform* r = BodyTransformOf(rider);
  const Transform* c = BodyTransformOf(carrier);
  return r && c && r != c && r->IsChildOf(*c);
}

// Triggers are tested between any two objects, even two static or sleeping ones: a trigger reports
// every collider that overlaps it, whether or not either side has a body.
class TriggerAwareDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // This test comes first so that a trigger pair skips both the carried-body exception and
    // Bullet's own check, which drops a pair when neither side is active.
    if (((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) !=
        0) {
      return true;
    }
    if (CarriedBy(a, b) || CarriedBy(b, a)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Colliders of one owner never meet: a body's parts and the triggers riding on it, or the
// colliders of one static object.
const void* OwnerOf(const btCollisionObject* object) {
  // The result is only compared, never dereferenced. A standalone collider attached to a body
  // returns that body's record, the same address the body object carries as its user pointer, so a
  // trigger riding on a body is equal to the body itself. Without a body, the game object stands
  // for the owner.
  if (object->getUserIndex() == kStandaloneObject) {
    const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
    if (record->attached) return record->attached;
    return &record->collider->GetGameObject();
  }
  return object->getUserPointer();
}

// Which pairs Bullet works on: anything involving a dynamic body or a trigger.
class PairFilter final : public btOverlapFilterCallback {
 public:
  // Once this callback is installed, Bullet asks it instead of comparing filter groups and masks,
  // so the filter values passed when objects are added do not decide pairs. The answer is taken
  // when a pair forms. A body whose kind changes must therefore leave the world and enter it
  // again, as RebuildBody does.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const bool trigger =
        ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    if (!trigger && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    return OwnerOf(a) != OwnerOf(b);
  }
};

// Wakes the dynamic bodies whose bounds meet a tested box. Returning true keeps the search going,
// so one hit does not end it.
class BodyWaker final : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kBodyObject && !object->isStaticOrKinematicObject()) object->activate(true);
    return true;
  }
};

// The whole matrix is applied with w = 1, so the centre offset is scaled and rotated as well as
// moved. With centre (0, 1, 0), scale 2, no rotation and the object at (5, 0, 0), the result is
// (5, 2, 0).
Vector3 ShapeCenterWorld(const Collider& collider) {
  return Vector3(collider.GetTransform().LocalToWorldMatrix() * Vector4(collider.Center(), 1));
}

// The origin is the shape's centre, not the object's pivot. Scale has no place in a Bullet
// transform, so it goes into the shape through CreateShape instead.
btTransform StandaloneTransform(const Collider& collider) {
  return btTransform(ToBt(collider.GetTransform().Rotation()), ToBt(ShapeCenterWorld(collider)));
}

// A NaN component compares false, so such values count as different.
bool Near(const Vector3& a, const Vector3& b) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(kPoseEpsilon)));
}

bool Near(const Quaternion& a, const Quaternion& b) {
  const Vector4 d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
  const Vector4 s(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);  // q and -q are one rotation
  return glm::all(glm::lessThanEqual(glm::abs(d), Vector4(kPoseEpsilon))) ||
         glm::all(glm::lessThanEqual(glm::abs(s), Vector4(kPoseEpsilon)));
}

// Removes every match, keeps the order of the rest and does nothing when the value is absent.
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

GameObject* BodyObjectOf(const Collider& collider) {
  Rigidbody* body = collider.AttachedRigidbody();
  return body ? &body->GetGameObject() : nullptr;
}

PhysicsScene::PhysicsScene() = default;

PhysicsScene::~PhysicsScene() {
  // The game world has freed its objects already: only Bullet's side is left to tear down, the
  // world first while the objects it lists still exist.
  world_.reset();
}

// The world is made on first need, so a scene without physics components holds none. SetGravity,
// Step, SyncTransforms and WakeBodiesNear therefore test for its absence.
void PhysicsScene::EnsureWorld() {
  if (world_) return;
  // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, about 4 MB a
  // world; a scene here has a few dozen bodies. Past the pools Bullet allocates one by one.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<TriggerAwareDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  pairFilter_ = std::make_unique<PairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  world_->setGravity(ToBt(gravity_));
  // Static colliders sleep; the scene updates their bounds itself when code moves them.
  world_->setForceUpdateAllAabbs(false);
}

// --- components ----------------------------------------------------------------------------------

void PhysicsScene::AddCollider(Collider& collider) {
  if (collider.record_) return;
  // The record lives on the heap and the vector holds only its pointer. Its address goes into
  // Bullet user pointers, body lists and queues, and must survive growth of the vector and moves
  // between slots.
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->transform = &collider.GetTransform();
  record->slot = colliders_.size();
  collider.record_ = record.get();
  colliders_.push_back(std::move(record));
  QueueAttach(*collider.record_);
}

// The order matters: Detach takes the record out of Bullet and out of its body, then the queue
// forgets it, and only then is it freed. A later Flush would otherwise follow a dangling pointer.
void PhysicsScene::RemoveCollider(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  Detach(*record);
  if (record->queued) EraseValue(pendingColliders_, record);
  collider.record_ = nullptr;
  const size_t slot = record->slot;
  std::unique_ptr<ColliderRecord> owned = std::move(colliders_[slot]);
  // The last record fills the gap, so removal costs no shifting: taking slot 1 of 4 moves the
  // record from slot 3 to slot 1 and renumbers it. When the removed record is itself the last, the
  // entry is already empty after the move above, and writing its slot would dereference null.
  if (slot + 1 != colliders_.size()) {
    colliders_[slot] = std::move(colliders_.back());
    colliders_[slot]->slot = slot;
  }
  colliders_.pop_back();
  owned.reset();
  // Last, so that what the messages' handlers do meets a consistent scene.
  DeliverOwedExits(collider);
}

// The dirty flag makes Attach act even though the owning body is unchanged. A collider that is not
// registered is ignored, as its shape is made when it is added.
void PhysicsScene::ColliderChanged(Collider& collider) {
  if (ColliderRecord* record = collider.record_) {
    record->shapeDirty = true;
    QueueAttach(*record);
  }
}

void PhysicsScene::RigidbodyCreated(Rigidbody& rigidbody) { pendingBodies_.push_back(&rigidbody); }

// The body goes at once rather than at the next Flush, since the records must not outlive the
// component they point to. Its colliders are queued and find a new owner at that Flush.
void PhysicsScene::RigidbodyDestroyed(Rigidbody& rigidbody) {
  EraseValue(pendingBodies_, &rigidbody);
  if (rigidbody.record_) DestroyBody(*rigidbody.record_);
}

void PhysicsScene::RigidbodySettingsChanged(Rigidbody& rigidbody) {
  // Without a record nothing is lost: the first RebuildBody reads the settings from the component.
  if (BodyRecord* body = rigidbody.record_) ApplyBodySettings(*body);
}

void PhysicsScene::RigidbodyModeChanged(Rigidbody& rigidbody) {
  BodyRecord* body = rigidbody.record_;
  if (!body) return;
  body->body->setLinearVelocity(btVector3(0, 0, 0));
  body->body->setAngularVelocity(btVector3(0, 0, 0));
  // Switching between kinematic and dynamic takes a full rebuild, because the world and the pair
  // filter sort the body by its flags when it is added.
  QueueRebuild(*body);
  Flush();
}

// Only queues the body; Flush compares the wanted state with the present one. Switching an object
// off and on again before a Flush therefore changes nothing.
void PhysicsScene::ObjectActiveChanged(GameObject& object) {
  Rigidbody* rigidbody = object.GetComponent<Rigidbody>();
  if (rigidbody &&
      std::find(pendingBodies_.begin(), pendingBodies_.end(), rigidbody) == pendingBodies_.end()) {
    pendingBodies_.push_back(rigidbody);
  }
}

// Flushing first lets a caller use the body in the same frame its component was created. The
// result is still null when the object is inactive or being destroyed.
BodyRecord* PhysicsScene::EnsureBody(Rigidbody& rigidbody) {
  Flush();
  return rigidbody.record_;
}

// Bullet places a body by its centre of mass, while a transform sits at the pivot, so the offset
// is taken off again in the body's own frame. This is the inverse of PlaceBody: with the centre at
// (0, 1, 0) and no rotation, a Bullet origin of (0, 6, 0) gives the transform (0, 5, 0).
void PhysicsScene::BodyPose(const BodyRecord& body, Vector3& position, Quaternion& rotation) const {
  const btTransform pose =
      body.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -body.centerOfMass);
  position = FromBt(pose.getOrigin());
  rotation = FromBt(pose.getRotation());
}

void PhysicsScene::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  if (!world_) return;
  world_->setGravity(ToBt(gravity));
  // The world passes its new gravity on to active bodies only. Sleeping ones are given it here and
  // woken, or they would go on hanging where the old gravity let them rest.
  for (const auto& body : bodies_) {
    if (!body->rigidbody->UseGravity()) continue;
    body->body->setGravity(ToBt(gravity));
    body->body->activate(true);
  }
}

// --- pending work --------------------------------------------------------------------------------

void PhysicsScene::QueueAttach(ColliderRecord& record) {
  if (record.queued) return;
  record.queued = true;
  pendingColliders_.push_back(&record);
}

// The flag keeps a body in the list once, however many of its colliders change. Ten boxes added
// under one body cost a single RebuildBody.
void PhysicsScene::QueueRebuild(BodyRecord& body) {
  if (body.queued) return;
  body.queued = true;
  dirtyBodies_.push_back(&body);
}

void PhysicsScene::Flush() {
  // Bodies first, so that each collider joins the nearest body that exists once the pass is over.
  while (!pendingBodies_.empty() || !pendingColliders_.empty() || !dirtyBodies_.empty()) {
    if (!pendingBodies_.empty()) {
      // The list is swapped out before the loop, so whatever the work queues goes to a later round
      // and does not disturb the iteration. The continue after each stage goes back to the test
      // for bodies. Bodies queue colliders and rebuilds, colliders queue rebuilds, and a rebuild
      // queues nothing, so the loop comes to an end.
      std::vector<Rigidbody*> bodies;
      bodies.swap(pendingBodies_);
      for (Rigidbody* rigidbody : bodies) {
        const bool wanted = !rigidbody->IsBeingDestroyed() && rigidbody->GetGameObject().ActiveInHierarchy();
        if (wanted && !rigidbody->record_) {
          CreateBody(*rigidbody);
        } else if (!wanted && rigidbody->record_) {
          DestroyBody(*rigidbody->record_);
        }
      }
      continue;
    }
    if (!pendingColliders_.empty()) {
      std::vector<ColliderRecord*> records;
      records.swap(pendingColliders_);
      for (ColliderRecord* record : records) {
        // Cleared before the work, so that the record can be queued again from then on.
        record->queued = false;
        Attach(*record);
      }
      continue;
    }
    std::vector<BodyRecord*> dirty;
    dirty.swap(dirtyBodies_);
    for (BodyRecord* body : dirty) {
      body->queued = false;
      RebuildBody(*body);
    }
  }
}

// The walk starts at the collider's own object and stops at the nearest Rigidbody, even one that
// has no record. In that case the result is null and the search does not go on to a body further
// up.
BodyRecord* PhysicsScene::FindBody(const Collider& collider) const {
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    if (Rigidbody* rigidbody = t->GetGameObject().GetComponent<Rigidbody>()) return rigidbody->record_;
  }
  return nullptr;
}

void PhysicsScene::Attach(ColliderRecord& record) {
  Collider& collider = *record.collider;
  BodyRecord* body = FindBody(collider);
  // A trigger, or a collider that cannot join, stays a standalone object even under a body. It
  // still remembers the body in attached, which OwnerOf needs to keep the two from meeting.
  const bool part = body && !collider.IsTrigger() && collider.CanJoinBody();
  // This asks whether the record already exists in the form now wanted. A solid part turned into a
  // trigger has no object of its own yet, so it is not placed, and the code goes on to detach it
  // and build one.
  const bool placed = part ? record.inCompound : record.object != nullptr;
  if (placed && body == record.attached) {
    if (!record.shapeDirty) return;
    if (part) {  // the rebuild makes the new shape
      QueueRebuild(*body);
      return;
    }
  }
  Detach(record);
  record.attached = body;
  record.inCompound = part;
  if (body) body->colliders.push_back(&record);
  if (part) {
    QueueRebuild(*body);
  } else {
    CreateStandalone(record);
  }
}

// Undoes either form of attachment and leaves the record ready for Attach. It is harmless on a
// record that was never attached, since both branches are then skipped.
void PhysicsScene::Detach(ColliderRecord& record) {
  if (BodyRecord* body = record.attached) {
    EraseValue(body->colliders, &record);
    if (record.inCompound) {
      for (ColliderRecord*& p : body->parts) {
        // The entry is nulled rather than erased, so the other parts keep their places in the list
        // until the rebuild refills it.
        if (p == &record) p = nullptr;
      }
      // Bullet still points at this shape, directly or through the compound, until the body is
      // rebuilt. The body keeps it alive, and RebuildBody frees it once nothing refers to it.
      if (record.shape.shape) body->retiredShapes.push_back(std::move(record.shape));
      record.shape = {};
      record.shapeDirty = true;
      QueueRebuild(*body);
    }
  }
  if (record.object) {
    // Must come before the removal, which destroys the broadphase proxy that holds the bounds.
    // Without it, a box resting on this collider would stay asleep in the air.
    WakeBodiesNear(*record.object);
    world_->removeCollisionObject(record.object.get());
    const size_t slot = record.standaloneSlot;
    standalone_[slot] = standalone_.back();
    standalone_[slot].record->standaloneSlot = slot;
    standalone_.pop_back();
    record.object.reset();
    record.shape = {};
    record.shapeDirty = true;
  }
  record.attached = nullptr;
  record.inCompound = false;
  record.childIndex = -1;
}

void PhysicsScene::CreateStandalone(ColliderRecord& record) {
  EnsureWorld();
  Collider& collider = *record.collider;
  const Vector3 scale = collider.GetTransform().LossyScale();
  record.shape = collider.CreateShape(scale);
  record.shapeScale = scale;
  record.shapeDirty = false;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (collider.IsTrigger()) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCustomDebugColor(btVector3(1.0f, 0.6f, 0.1f));
  }
  object->setCollisionFlags(flags | object->getCollisionFlags());
  object->setUserPointer(&record);
  object->setUserIndex(kStandaloneObject);
  object->setFriction(kFriction);
  // The pose is set before the object joins the world, because its bounds are computed on joining
  // and the world does not refresh those of sleeping objects by itself.
  object->setWorldTransform(StandaloneTransform(collider));
  object->forceActivationState(ISLAND_SLEEPING);
  world_->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  record.standaloneSlot = standalone_.size();
  // The stamp records the transform state the object was built from; SyncTransforms acts only when
  // it differs.
  standalone_.push_back({&record, record.transform, record.transform->ChangeStamp()});
  record.object = std::move(object);
  // A solid collider appearing under resting bodies must push them.
  if (!collider.IsTrigger()) WakeBodiesNear(*record.object);
}

// Makes a body with an empty shape and provisional mass that is not yet in the world. The queued
// rebuild gives it shape, mass and pose and adds it, even when it has no colliders.
void PhysicsScene::CreateBody(Rigidbody& rigidbody) {
  EnsureWorld();
  auto record = std::make_unique<BodyRecord>();
  record->rigidbody = &rigidbody;
  record->transform = &rigidbody.GetTransform();
  // The second argument is the motion state. There is none, so poses go in through PlaceBody and
  // come out through BodyPose.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape_, btVector3(1, 1, 1));
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  record->body = std::make_unique<btRigidBody>(info);
  record->body->setUserPointer(record.get());
  record->body->setUserIndex(kBodyObject);
  if (!rigidbody.isKinematic_) {
    record->body->setLinearVelocity(ToBt(rigidbody.velocity_));
    record->body->setAngularVelocity(ToBt(rigidbody.angularVelocity_));
  }
  record->slot = bodies_.size();
  rigidbody.record_ = record.get();
  BodyRecord& body = *record;
  bodies_.push_back(std::move(record));
  QueueRebuild(body);
  // Registered colliders below it may have belonged to a body further up, or to none.
  for (Collider* collider : rigidbody.GetGameObject().GetComponentsInChildren<Collider>()) {
    if (collider->record_) QueueAttach(*collider->record_);
  }
}

void PhysicsScene::DestroyBody(BodyRecord& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  if (body.inWorld) {
    // Neighbours are found through the body's bounds, so they are woken while it is still in the
    // world. A stack standing on it then starts to fall.
    WakeBodiesNear(*body.body);
    world_->removeRigidBody(body.body.get());
    body.inWorld = false;
  }
  // The velocities go back to the component, from which CreateBody reads them, so a dynamic body
  // that is switched off and on again resumes its motion.
  rigidbody.velocity_ = FromBt(body.body->getLinearVelocity());
  rigidbody.angularVelocity_ = FromBt(body.body->getAngularVelocity());
  // A copy is needed, because Detach erases from the body's own list while this loop runs.
  const std::vector<ColliderRecord*> attached = body.colliders;
  for (ColliderRecord* record : attached) {
    Detach(*record);
    QueueAttach(*record);
  }
  // Detaching the parts has just queued a rebuild of this body, which must be withdrawn before the
  // record is freed.
  if (body.queued) EraseValue(dirtyBodies_, &body);
  rigidbody.record_ = nullptr;
  const size_t slot = body.slot;
  std::unique_ptr<BodyRecord> owned = std::move(bodies_[slot]);
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = std::move(bodies_.back());
    bodies_[slot]->slot = slot;
  }
  bodies_.pop_back();
}

void PhysicsScene::RefreshPart(ColliderRecord& part, const Vector3& bodyPosition,
                               const Quaternion& inverseBodyRotation) {
  Collider& collider = *part.collider;
  const Transform& t = collider.GetTransform();
  // The part's centre in the body's frame, without the body's scale. For a body at (10, 0, 0)
  // turned 90 degrees about Y and a part centred at (10, 0, -2), the offset (0, 0, -2) turns back
  // to (2, 0, 0).
  part.relPosition = inverseBodyRotation * (ShapeCenterWorld(collider) - bodyPosition);
  part.relRotation = glm::normalize(inverseBodyRotation * t.Rotation());
  part.stamp = t.ChangeStamp();
  const Vector3 scale = t.LossyScale();
  if (part.shapeDirty || !part.shape.shape || !Near(scale, part.shapeScale)) {
    // The old shape may still be the body's current one, so it is put aside instead of freed.
    if (part.shape.shape) part.attached->retiredShapes.push_back(std::move(part.shape));
    part.shape = collider.CreateShape(scale);
    part.shapeScale = scale;
    part.shapeDirty = false;
  }
}

// Builds the Bullet body anew from its colliders: out of the world, new shape, mass and pose, then
// in again. Adding it last lets the world sort it by its final flags, compute its bounds and form
// its pairs from the final state.
void PhysicsScene::RebuildBody(BodyRecord& body) {
  EnsureWorld();
  const Transform& t = body.rigidbody->GetTransform();
  const Vector3 position = t.Position();
  const Quaternion rotation = t.Rotation();
  const Quaternion inverse = glm::inverse(rotation);
  if (body.inWorld) {
    world_->removeRigidBody(body.body.get());
    body.inWorld = false;
  }
  // The centre of mass sits at the volume-weighted centre of the parts.
  body.parts.clear();
  btVector3 weighted(0, 0, 0);
  btScalar total = 0;
  for (ColliderRecord* part : body.colliders) {
    if (!part->inCompound) continue;
    RefreshPart(*part, position, inverse);
    btVector3 low, high;
    part->shape.shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    // The weight is the volume of the bounding box, with a small floor so that a flat shape still
    // counts and the total is not zero. A 2x1x1 box at x = 0 and a 1x1x1 box at x = 3 give (0 * 2
    // + 3 * 1) / 3 = 1.
    const btScalar weight = std::max<btScalar>(extent.x() * extent.y() * extent.z(), 1e-9f);
    weighted += ToBt(part->relPosition) * weight;
    total += weight;
    // Must match the order in which the children are added below, since SyncTransforms uses it to
    // address a child of the compound.
    part->childIndex = static_cast<int>(body.parts.size());
    body.parts.push_back(part);
  }
  body.centerOfMass = total > 0 ? weighted / total : btVector3(0, 0, 0);
  // A single part is its own centre of mass, so its offset is zero, and without a rotation its
  // shape can serve directly. A turned part needs the compound to hold its rotation.
  body.usesCompound = body.parts.size() > 1 ||
                      (body.parts.size() == 1 && !Near(body.parts[0]->relRotation, Quaternion(1, 0, 0, 0)));
  std::unique_ptr<btCompoundShape> compound;
  if (body.usesCompound) {
    // The first argument asks Bullet for a tree over the children, which is used here from nine
    // parts on; the second reserves room for them.
    compound = std::make_unique<btCompoundShape>(body.parts.size() > 8, static_cast<int>(body.parts.size()));
    for (ColliderRecord* part : body.parts) {
      compound->addChildShape(
          btTransform(ToBt(part->relRotation), ToBt(part->relPosition) - body.centerOfMass),
          part->shape.shape.get());
    }
    body.body->setCollisionShape(compound.get());
  } else {
    body.body->setCollisionShape(body.parts.empty() ? &emptyShape_ : body.parts[0]->shape.shape.get());
  }
  // The old compound is freed here, after the body has been given its new shape. The retired part
  // shapes go next, because the old compound referred to them.
  body.compound = std::move(compound);
  body.retiredShapes.clear();
  // Relies on the parts, the compound and the collision shape set above, for inertia and for the
  // sweep sizes. The pose follows it, since PlaceBody needs the new centre of mass.
  ApplyBodySettings(body);
  PlaceBody(body, position, rotation, true);
  world_->addRigidBody(body.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body.inWorld = true;
  body.stamp = t.ChangeStamp();
}

void PhysicsScene::ApplyBodySettings(BodyRecord& record) {
  const Rigidbody& rigidbody = *record.rigidbody;
  btRigidBody& body = *record.body;
  const bool kinematic = rigidbody.isKinematic_;
  const btScalar mass = rigidbody.mass_ >= kMinMass ? rigidbody.mass_ : kMinMass;  // NaN too
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (record.parts.size() == 1) {
      record.parts[0]->shape.shape->calculateLocalInertia(mass, inertia);
    } else if (record.compound) {
      record.compound->calculateLocalInertia(mass, inertia);
    } else {
      // Without a shape there is nothing to compute inertia from. Mass / 6 is that of a solid cube
      // with sides of one unit.
      inertia = btVector3(1, 1, 1) * (mass / 6);
    }
  }
  body.setMassProps(kinematic ? 0 : mass, inertia);
  // setMassProps marks a massless body static; a kinematic one is moved, not fixed.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // The flag keeps the world from giving its own gravity to a body that opted out, both when the
  // body is added and when the world's gravity changes.
  body.setFlags(rigidbody.useGravity_ ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                      : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rigidbody.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  const RigidbodyConstraints c = rigidbody.constraints_;
  // A factor of 0 cancels motion along or about that world axis, and 1 leaves it alone.
  auto free = [c](RigidbodyConstraints flag) { return HasFlag(c, flag) ? btScalar(0) : btScalar(1); };
  body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
  body.setDamping(0, 0);  // drag is applied by the scene, per step
  if (kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setCcdMotionThreshold(0);
    body.setCustomDebugColor(btVector3(0.3f, 0.7f, 1.0f));
  } else {
    // Plain activation does not leave DISABLE_DEACTIVATION, so a body that was kinematic has to be
    // forced out of it. It would otherwise never fall asleep.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    body.removeCustomDebugColor();
    // A fast throw must not pass through a thin wall: sweep a sphere inside the body whenever it
    // moves more than half its smallest extent in one step.
    btVector3 low, high;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    const btScalar smallest = std::min({extent.x(), extent.y(), extent.z()});
    if (!record.parts.empty() && smallest > 0) {
      // For a 1 x 1 x 0.2 box the sweep starts beyond 0.1 units of motion in a step, with a sphere
      // of radius 0.08, which fits within the half thickness of 0.1. A threshold of 0 turns the
      // sweep off.
      body.setCcdMotionThreshold(smallest * 0.5f);
      body.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
      body.setCcdMotionThreshold(0);
    }
  }
  body.updateInertiaTensor();
}

void PhysicsScene::PlaceBody(BodyRecord& record, const Vector3& position, const Quaternion& rotation,
                             bool teleport) {
  btRigidBody& body = *record.body;
  const btTransform pose = btTransform(ToBt(rotation), ToBt(position)) *
                           btTransform(btQuaternion::getIdentity(), record.centerOfMass);
  body.setWorldTransform(pose);
  // Without a teleport a kinematic body gets the velocity of the motion at the next step.
  if (teleport) body.setInterpolationWorldTransform(pose);
  body.updateInertiaTensor();
  if (!body.isStaticOrKinematicObject()) body.activate(true);
  // Outside the world there are no bounds to update; adding the body computes them.
  if (record.inWorld) world_->updateSingleAabb(&body);
}

void PhysicsScene::WakeBodiesNear(const btVector3& aabbMin, const btVector3& aabbMax) {
  if (!broadphase_) return;
  BodyWaker waker;
  // The margin catches bodies that rest on the surface with a small gap between the bounds.
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(aabbMin - margin, aabbMax + margin, waker);
}

void PhysicsScene::WakeBodiesNear(const btCollisionObject& object) {
  if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle())
    WakeBodiesNear(proxy->m_aabbMin, proxy->m_aabbMax);
}

// --- transforms and the step ---------------------------------------------------------------------

void PhysicsScene::SyncTransforms() {
  Flush();
  if (!world_) return;
  // Owners are changed only by the closing Flush, because attaching alters the part lists and
  // standalone_, which the loops are walking.
  std::vector<ColliderRecord*> reattach;
  for (const auto& owned : bodies_) {
    BodyRecord& body = *owned;
    const Transform& t = *body.transform;
    bool partsMoved = false;
    for (ColliderRecord* part : body.parts) {
      if (!part || part->stamp == part->transform->ChangeStamp()) continue;
      // The part may have been moved under another parent, so that its nearest body is now a
      // different one.
      if (FindBody(*part->collider) != &body) {
        reattach.push_back(part);
      } else {
        partsMoved = true;
      }
    }
    const bool moved = t.ChangeStamp() != body.stamp;
    if (!moved && !partsMoved) continue;
    if (partsMoved) {
      // Parts moved under the body (or the body moved and took them along): new compound poses in
      // place, or a rebuild for a new scale or a single part that no longer sits at the centre.
      const Vector3 position = t.Position();
      const Quaternion inverse = glm::inverse(t.Rotation());
      bool rebuild = false;
      for (ColliderRecord* part : body.parts) {
        if (!part) continue;
        const Vector3 oldPosition = part->relPosition;
        const Quaternion oldRotation = part->relRotation;
        part->relPosition = inverse * (ShapeCenterWorld(*part->collider) - position);
        part->relRotation = glm::normalize(inverse * part->transform->Rotation());
        part->stamp = part->transform->ChangeStamp();
        if (!Near(part->transform->LossyScale(), part->shapeScale)) {
          rebuild = true;
        } else if (!Near(oldPosition, part->relPosition) || !Near(oldRotation, part->relRotation)) {
          if (!body.usesCompound) {
            rebuild = true;
          } else {
            // The child pose is measured from the same centre of mass that PlaceBody uses. The
            // last argument has the compound recompute its bounds.
            body.compound->updateChildTransform(
                part->childIndex,
                btTransform(ToBt(part->relRotation), ToBt(part->relPosition) - body.centerOfMass), true);
          }
        }
      }
      if (rebuild) {
        QueueRebuild(body);
        // The rebuild places the body and takes its stamp, so the steps below would be repeated
        // work.
        continue;
      }
    }
    // Also done when only parts moved, as it wakes the body and refreshes its bounds for the
    // changed shape.
    PlaceBody(body, t.Position(), t.Rotation(), true);
    body.stamp = t.ChangeStamp();
  }
  for (Watched& watched : standalone_) {
    const Transform& t = *watched.transform;
    const uint64_t stamp = t.ChangeStamp();
    if (stamp == watched.stamp) continue;
    watched.stamp = stamp;
    ColliderRecord* record = watched.record;
    const Collider& collider = *record->collider;
    if (FindBody(collider) != record->attached || !Near(t.LossyScale(), record->shapeScale)) {
      // Under an unchanged body Attach would leave a clean record alone; the flag makes it build a
      // new object for the new scale.
      record->shapeDirty = true;
      reattach.push_back(record);
      continue;
    }
    btCollisionObject& object = *record->object;
    // Copied by value, because the update below overwrites the bounds in the proxy. Both the old
    // place and the new one are needed: one for bodies that lost their support, one for bodies now
    // in the way.
    const btVector3 oldMin = object.getBroadphaseHandle()->m_aabbMin;
    const btVector3 oldMax = object.getBroadphaseHandle()->m_aabbMax;
    object.setWorldTransform(StandaloneTransform(collider));
    world_->updateSingleAabb(&object);
    if (!collider.IsTrigger()) {  // bodies resting on it, or now in its way, must notice
      WakeBodiesNear(oldMin, oldMax);
      WakeBodiesNear(object);
    }
  }
  for (ColliderRecord* record : reattach) QueueAttach(*record);
  Flush();
}

// Runs one fixed step. Moves by code are taken over first, so that requested moves, drag and the
// simulation start from current poses.
void PhysicsScene::Step(float dt) {
  SyncTransforms();
  if (!world_) return;
  for (const auto& owned : bodies_) {
    BodyRecord& record = *owned;
    btRigidBody& body = *record.body;
    record.movedThisStep = false;
    // Either half of a move may be missing; the body's present pose fills it in. The requests are
    // cleared at once, so each applies to one step.
    if (record.movePosition || record.moveRotation) {
      Vector3 position;
      Quaternion rotation;
      BodyPose(record, position, rotation);
      PlaceBody(record, record.movePosition.value_or(position), record.moveRotation.value_or(rotation),
                false);
      record.movePosition.reset();
      record.moveRotation.reset();
      record.movedThisStep = true;
    }
    // Read before drag and the solver change it.
    record.velocityBeforeStep = body.getLinearVelocity();
    if (body.isStaticOrKinematicObject() || !body.isActive()) continue;
    record.movedThisStep = true;  // awake: its pose is written back after the step
    const Rigidbody& rigidbody = *record.rigidbody;
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag.
    // With drag 1 and dt 0.02, a speed of 10 becomes 10 / 1.02, about 9.8.
    if (rigidbody.drag_ > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + rigidbody.drag_ * dt));
    if (rigidbody.angularDrag_ > 0) {
      body.setAngularVelocity(body.getAngularVelocity() / (1 + rigidbody.angularDrag_ * dt));
    }
  }
  // With zero substeps allowed, Bullet advances by exactly one step of length dt and neither
  // splits nor stores time.
  world_->stepSimulation(dt, 0, dt);
  // The poses reach the transforms before messages go out, so a handler reads positions from after
  // the step.
  WriteBack();
  CollectEvents();
  DeliverEvents();
}

void PhysicsScene::WriteBack() {
  // Parents before children, so that a body under another body lands where the simulation put it.
  std::vector<std::pair<int, BodyRecord*>> moving;
  for (const auto& owned : bodies_) {
    if (!owned->movedThisStep) continue;
    int depth = 0;
    for (const Transform* t = owned->transform->Parent(); t; t = t->Parent()) ++depth;
    moving.emplace_back(depth, owned.get());
  }
  std::stable_sort(moving.begin(), moving.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, record] : moving) {
    Vector3 position;
    Quaternion rotation;
    BodyPose(*record, position, rotation);
    Transform& t = *record->transform;
    // Writing a parent also carries its children along, so a child body written first would be
    // displaced again. The depth sort puts a parent at depth 0 before its child at depth 1.
    t.SetPositionAndRotation(position, rotation);
    // The write is no move by code: the parts went along with the body.
    record->stamp = t.ChangeStamp();
    // Only compound parts are restamped. A trigger riding on the body keeps its old stamp, so the
    // next SyncTransforms sees the change and moves its object after the body.
    for (ColliderRecord* part : record->parts) {
      if (part) part->stamp = part->transform->ChangeStamp();
    }
  }
}

}  // namespace engine::physics_detail
