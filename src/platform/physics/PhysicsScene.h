// Internal to the physics module: the Bullet world of one game world, the records that tie each
// collider and body to its Bullet objects, and the contact pairs whose messages are owed. Only the
// physics module's own .cpp files include this header.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// A collider's Bullet shape and whatever the shape points into (a mesh's triangles).
struct ShapeHandle {
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<const void> keepAlive;
};

// What a Bullet collision object's user pointer holds, told apart by its user index.
enum ObjectKind : int { kStandaloneObject = 1, kBodyObject = 2 };

struct BodyRecord;

// One per registered collider. A collider is either a part of its body's compound shape (solid
// primitives under a Rigidbody) or a standalone Bullet object that follows its transform (static
// colliders, triggers, meshes).
struct ColliderRecord {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's; read on every sync, so kept at hand
  BodyRecord* attached = nullptr;        // the body it moves with and reports, if any
  bool inCompound = false;
  int childIndex = -1;  // in the body's compound
  ShapeHandle shape;
  Vector3 shapeScale{0, 0, 0};  // the signed world scale the shape was made for
  bool shapeDirty = true;
  std::unique_ptr<btCollisionObject> object;  // standalone only
  uint64_t stamp = 0;  // parts: the transform change stamp last mirrored (standalone: in the watch list)
  // Compound parts: the shape's pose relative to the body's object.
  Vector3 relPosition{0, 0, 0};
  Quaternion relRotation{1, 0, 0, 0};
  bool queued = false;  // waiting in pendingColliders_
  size_t slot = 0;      // in colliders_
  size_t standaloneSlot = 0;
};

// One per Rigidbody that is in the simulation (its object active).
struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's object's
  std::unique_ptr<btRigidBody> body;
  // Several parts, or one set off from the body's pose, make a compound; a single part sitting at
  // the centre of mass is the body's shape itself (much cheaper in contacts).
  std::unique_ptr<btCompoundShape> compound;
  bool usesCompound = false;
  std::vector<ColliderRecord*> colliders;  // everything attached, parts and standalone alike
  std::vector<ColliderRecord*> parts;      // compound children by child index; null once removed
  // Shapes of parts removed since the last rebuild: the compound still points at them until then.
  std::vector<ShapeHandle> retiredShapes;
  btVector3 centerOfMass{0, 0, 0};  // in the object's frame, unscaled
  uint64_t stamp = 0;
  bool queued = false;  // waiting for a rebuild in dirtyBodies_
  bool inWorld = false;
  btVector3 velocityBeforeStep{0, 0, 0};
  std::optional<Vector3> movePosition;
  std::optional<Quaternion> moveRotation;
  bool movedThisStep = false;
  size_t slot = 0;
};

// Two colliders by handle id, smaller first: stays valid (and never matches a new collider) after
// either side is freed.
struct PairKey {
  uint64_t a = 0;
  uint64_t b = 0;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<uint64_t>()(k.a * 0x9e3779b97f4a7c15ull ^ k.b);
  }
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // --- components (PhysicsScene.cpp) -------------------------------------------------------------
  void AddCollider(Collider& collider);
  // Takes the collider out at once and delivers the exits it owes.
  void RemoveCollider(Collider& collider);
  // The trigger flag, centre or size changed.
  void ColliderChanged(Collider& collider);
  void RigidbodyCreated(Rigidbody& rigidbody);
  void RigidbodyDestroyed(Rigidbody& rigidbody);
  // Mass, drag, gravity, constraints: applied in place.
  void RigidbodySettingsChanged(Rigidbody& rigidbody);
  // The kinematic flag: the body is re-added so its contacts are worked out anew.
  void RigidbodyModeChanged(Rigidbody& rigidbody);
  void ObjectActiveChanged(GameObject& object);
  // The body's record after pending work is done; null while its object is inactive.
  BodyRecord* EnsureBody(Rigidbody& rigidbody);
  // World pose of the body's object as the simulation has it.
  void BodyPose(const BodyRecord& body, Vector3& position, Quaternion& rotation) const;

  // --- the frame --------------------------------------------------------------------------------
  void Step(float dt);   // PhysicsScene.cpp
  void HandlePointer();  // PhysicsSceneEvents.cpp
  void DrawDebug();      // PhysicsDebugView.cpp

  // --- queries (PhysicsQueries.cpp) ---------------------------------------------------------------
  // Pending changes applied and (with auto-sync) transforms mirrored; null while nothing exists.
  btCollisionWorld* PrepareQuery();
  void SyncTransforms();
  // The collider behind a Bullet object and, for a body, its compound child index.
  ColliderRecord* RecordAt(const btCollisionObject* object, int childIndex) const;
  bool Sees(const ColliderRecord& record, uint32_t layerMask, bool triggers) const;
  bool HitsTriggers(QueryTriggerInteraction interaction) const;
  // An upper bound of how far a ray from `origin` can travel and still meet anything.
  float Reach(const Vector3& origin) const;

  Vector3 Gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);
  bool queriesHitTriggers = true;
  bool autoSyncTransforms = true;

 private:
  struct PairState {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  struct PendingContact {
    Vector3 point;
    Vector3 normal;  // towards a, from b
    float separation;
  };
  struct PendingEvent {
    EventKind kind;
    PairKey key;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    std::vector<PendingContact> contacts;
    Vector3 impulseOnA{0, 0, 0};
    Vector3 velocityA{0, 0, 0};
    Vector3 velocityB{0, 0, 0};
  };

  // PhysicsScene.cpp
  void EnsureWorld();
  void Flush();
  void QueueAttach(ColliderRecord& record);
  void QueueRebuild(BodyRecord& body);
  void Attach(ColliderRecord& record);
  void Detach(ColliderRecord& record);
  void CreateStandalone(ColliderRecord& record);
  void CreateBody(Rigidbody& rigidbody);
  void DestroyBody(BodyRecord& body);
  void RebuildBody(BodyRecord& body);
  void ApplyBodySettings(BodyRecord& body);
  void PlaceBody(BodyRecord& body, const Vector3& position, const Quaternion& rotation, bool teleport);
  BodyRecord* FindBody(const Collider& collider) const;
  void RefreshPart(ColliderRecord& part, const Vector3& bodyPosition, const Quaternion& inverseBodyRotation);
  void WakeBodiesNear(const btVector3& aabbMin, const btVector3& aabbMax);
  void WakeBodiesNear(const btCollisionObject& object);
  void WriteBack();

  // PhysicsSceneEvents.cpp
  void CollectEvents();
  void DeliverEvents();
  void DeliverOwedExits(Collider& collider);
  void SendPair(EventKind kind, Collider& a, Collider& b, const PendingEvent* event);
  void PressAt(const Vector2& screenPoint);
  void Release();

  // Records outlive the Bullet objects that point at them: declared first, destroyed last.
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  // Standalone colliders with the stamps last mirrored, packed: every query with auto-sync reads them.
  struct Watched {
    ColliderRecord* record;
    const Transform* transform;
    uint64_t stamp;
  };
  std::vector<Watched> standalone_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<ColliderRecord*> pendingColliders_;
  std::vector<Rigidbody*> pendingBodies_;  // created, or their object switched on or off
  std::vector<BodyRecord*> dirtyBodies_;

  std::unordered_map<PairKey, PairState, PairKeyHash> touching_;  // pairs whose enter was delivered
  std::vector<PendingEvent> events_;
  struct CurrentPair {
    Ref<Collider> a;
    Ref<Collider> b;
    ColliderRecord* recordA = nullptr;
    ColliderRecord* recordB = nullptr;
    bool trigger = false;
    bool known = false;  // already touching: no contact details needed
    size_t order = 0;
    std::vector<PendingContact> contacts;
    Vector3 impulse{0, 0, 0};
  };
  std::unordered_map<PairKey, CurrentPair, PairKeyHash> current_;  // kept between steps for its buckets

  // The objects a press went to; its release goes to them too, wherever the pointer is then.
  Ref<GameObject> pressedOwn_;
  Ref<GameObject> pressedBody_;
  enum class PointerSource { None, Mouse, Touch } pointerSource_ = PointerSource::None;
  int pressedFinger_ = -1;

  Vector3 gravity_{0, -9.81f, 0};

  // Bullet, created on first use; the world goes first when destroyed.
  btEmptyShape emptyShape_;  // the shape of a body without solid colliders
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btIDebugDraw> debugDrawer_;
};

// The game object that receives a collider's messages besides its own: its body's, when different.
GameObject* BodyObjectOf(const Collider& collider);

}  // namespace engine::physics_detail
