// The queries game code asks of physics (rays, sphere sweeps, overlaps) and the per-world settings,
// answered by the current world's physics scene.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace physics_detail {

// Answers ray, sweep and overlap queries against the current world's Bullet scene and gives access
// to its settings. A query first calls PrepareQuery, then describes its ray or probe volume and
// runs a Bullet test with a callback. The callback maps each Bullet hit back to a collider record
// with RecordAt and lets Filter judge it by layer and trigger flag. Rays and sweeps end in
// MakeHit, while overlaps return the colliders themselves. Without a world, queries find nothing
// and settings read as their defaults.
btCollisionWorld* PhysicsScene::PrepareQuery() {
  Flush();
  if (!world_) return nullptr;
  if (autoSyncTransforms) SyncTransforms();
  return world_.get();
}

// The user index tells what the user pointer refers to: a collider's own record, or a body whose
// parts stand in child-shape order. With three parts, child 1 gives parts[1], while child -1 gives
// null because the part is unknown.
ColliderRecord* PhysicsScene::RecordAt(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  if (object->getUserIndex() == kStandaloneObject)
    return static_cast<ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
  if (childIndex >= 0 && childIndex < static_cast<int>(body->parts.size())) return body->parts[childIndex];
  // With a single part the collider is clear even without a usable child index.
  return body->parts.size() == 1 ? body->parts[0] : nullptr;
}

bool PhysicsScene::Sees(const ColliderRecord& record, uint32_t layerMask, bool triggers) const {
  const Collider& collider = *record.collider;
  if (collider.IsBeingDestroyed()) return false;
  if (collider.IsTrigger() && !triggers) return false;
  // Layer 2 tests bit value 4, so a mask of 4 sees it and a mask of 3 does not. The shift needs a
  // layer from 0 to 31.
  return (layerMask & (1u << collider.GetGameObject().Layer())) != 0;
}

bool PhysicsScene::HitsTriggers(QueryTriggerInteraction interaction) const {
  switch (interaction) {
    case QueryTriggerInteraction::Ignore:
      return false;
    case QueryTriggerInteraction::Collide:
      return true;
    case QueryTriggerInteraction::UseGlobal:
      break;
  }
  // Reached for UseGlobal, which follows the scene's own setting.
  return queriesHitTriggers;
}

// The farthest point of a box from anywhere is one of its corners, so this distance covers the
// whole scene. With bounds from -10 to 10 on each axis and the origin at the centre it is about
// 17.3 + 1 = 18.3. Without a broadphase it is 0, which MakeSegment turns into no query.
float PhysicsScene::Reach(const Vector3& origin) const {
  if (!broadphase_) return 0;
  btVector3 low, high;
  broadphase_->getBroadphaseAabb(low, high);
  float reach = 0;
  // The three bits of the counter choose low or high for x, y and z.
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 c((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                    (corner & 4) ? high.z() : low.z());
    reach = std::max(reach, glm::length(c - origin));
  }
  return reach + 1;
}

}  // namespace physics_detail

using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::PhysicsScene;
using physics_detail::ToBt;

namespace {

// Callers must handle null, which means there is no current world.
PhysicsScene* CurrentScene() {
  World* world = World::CurrentOrNull();
  return world ? &world->GetSystem<PhysicsSystem>().Scene() : nullptr;
}

// One flag for the whole process, off at the start and shared by all worlds.
bool& DebugDrawFlag() {
  static bool on = false;
  return on;
}

// Filters in two stages: PassesProxy rejects whole objects before the exact test, and Passes
// decides on the single collider once a hit names it.
struct Filter {
  const PhysicsScene* scene;
  uint32_t layerMask;
  bool triggers;
  bool Passes(const ColliderRecord* record) const {
    return record && scene->Sees(*record, layerMask, triggers);
  }
  // Standalone colliders can be judged by their Bullet object; a body's parts only one by one,
  // since they may sit on objects of different layers.
  bool PassesProxy(const btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Letting a body through here is not a hit yet; its parts are still checked in
    // addSingleResult.
    if (object->getUserIndex() == physics_detail::kBodyObject) return true;
    if (object->getUserIndex() != physics_detail::kStandaloneObject) return false;
    return Passes(static_cast<const ColliderRecord*>(object->getUserPointer()));
  }
};

// A ray or sweep with a unit direction and a finite length (a ray "without end" stops where the
// scene does, which keeps hit distances precise in single-precision Bullet).
struct Segment {
  Vector3 origin;
  Vector3 direction;
  float length;
};

// Gives nothing when the cast cannot hit anything, so callers can stop before asking Bullet.
std::optional<Segment> MakeSegment(const PhysicsScene& scene, const Vector3& origin, const Vector3& direction,
                                   float maxDistance) {
  const float norm = glm::length(direction);
  // The negated comparisons also reject NaN, which fails every ordering test. An infinite
  // maxDistance passes and is cut to the scene's reach below.
  if (!(maxDistance > 0) || !(norm > 1e-12f) || !std::isfinite(norm)) return std::nullopt;
  const float length = std::min(maxDistance, scene.Reach(origin));
  if (!(length > 0)) return std::nullopt;
  // With a unit direction, a hit fraction times the length is a world distance.
  return Segment{origin, direction / norm, length};
}

// Turns a fraction of the segment into a full hit: fraction 0.25 of length 20 is distance 5. The
// segment must be the one the cast ran with, or distance and point come out wrong.
RaycastHit MakeHit(const ColliderRecord& record, const Segment& segment, float fraction,
                   const btVector3& normal) {
  RaycastHit hit;
  hit.distance = fraction * segment.length;
  hit.point = segment.origin + segment.direction * hit.distance;
  const Vector3 n = FromBt(normal);
  // A normal too short to normalize is replaced by one facing back along the ray.
  hit.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : -segment.direction;
  hit.collider = record.collider;
  hit.rigidbody = record.attached ? record.attached->rigidbody : nullptr;
  // A collider on a child object reports the object of its body, not its own.
  hit.gameObject = hit.rigidbody ? &hit.rigidbody->GetGameObject() : &record.collider->GetGameObject();
  hit.transform = &hit.gameObject->GetTransform();
  return hit;
}

// Keeps the nearest accepted hit, or (all) the nearest hit of every accepted collider.
class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const PhysicsScene& scene, const Filter& filter, const Segment& segment, bool all)
      : scene_(scene), filter_(filter), segment_(segment), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.PassesProxy(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a body's compound shape Bullet puts the child index in m_triangleIndex. For a standalone
    // mesh it is a triangle number, which RecordAt ignores.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* record = scene_.RecordAt(result.m_collisionObject, child);
    // Returning the fraction unchanged leaves the ray at its length, so a rejected collider does
    // not hide what lies behind it.
    if (!filter_.Passes(record)) return m_closestHitFraction;
    // A local normal has to be turned by the object's rotation before it can be reported in world
    // space.
    const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                : result.m_collisionObject->getWorldTransform().getBasis() *
                                                      result.m_hitNormalLocal;
    if (all_) {
      // A collider can be hit more than once, for example by several triangles of a mesh. Hits at
      // 0.6 and then 0.4 leave one entry at 0.4.
      auto [it, inserted] = hits_.try_emplace(record, result.m_hitFraction, normal);
      if (!inserted && result.m_hitFraction < it->second.first) it->second = {result.m_hitFraction, normal};
      return m_closestHitFraction;  // 1: keep looking past this hit
    }
    if (!best_ || result.m_hitFraction < bestFraction_) {
      best_ = record;
      bestFraction_ = result.m_hitFraction;
      bestNormal_ = normal;
      m_collisionObject = result.m_collisionObject;
      // Shortens the ray to this hit, so Bullet can skip whatever lies farther away.
      m_closestHitFraction = result.m_hitFraction;
    }
    return m_closestHitFraction;
  }

  std::optional<RaycastHit> Closest() const {
    if (!best_) return std::nullopt;
    return MakeHit(*best_, segment_, bestFraction_, bestNormal_);
  }
  std::vector<RaycastHit> All() const {
    std::vector<RaycastHit> out;
    for (const auto& [record, hit] : hits_) out.push_back(MakeHit(*record, segment_, hit.first, hit.second));
    // The map has no order of its own, so the nearest-first result comes from this sort.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
  }

 private:
  const PhysicsScene& scene_;
  Filter filter_;
  Segment segment_;
  bool all_;
  const ColliderRecord* best_ = nullptr;
  btScalar bestFraction_ = 1;
  btVector3 bestNormal_{0, 1, 0};
  std::unordered_map<const ColliderRecord*, std::pair<btScalar, btVector3>> hits_;
};

// Keeps the nearest accepted hit of a sweep. SphereCast reads the result from the public members,
// and best_ stays null when nothing was hit.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const PhysicsScene& scene, const Filter& filter) : scene_(scene), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.PassesProxy(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // What the sphere overlaps where it starts is not in its way.
    if (result.m_hitFraction <= 0) return m_closestHitFraction;
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* record = scene_.RecordAt(result.m_hitCollisionObject, child);
    // m_closestHitFraction starts at 1 and shrinks with every accepted hit, so a later hit must be
    // strictly nearer to replace it.
    if (!filter_.Passes(record) || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    best_ = record;
    m_closestHitFraction = result.m_hitFraction;
    normal_ = normalInWorldSpace
                  ? result.m_hitNormalLocal
                  : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // SphereCast reports this touching point instead of the one MakeHit works out, which lies on
    // the path of the sphere's centre.
    point_ = result.m_hitPointLocal;
    return m_closestHitFraction;
  }

  const ColliderRecord* best_ = nullptr;
  btVector3 normal_{0, 1, 0};
  btVector3 point_{0, 0, 0};

 private:
  const PhysicsScene& scene_;
  Filter filter_;
};

// Gathers each touched collider once. The probe pointer is needed to tell which side of a contact
// is the query volume.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const PhysicsScene& scene, const Filter& filter, const btCollisionObject* probe)
      : scene_(scene), filter_(filter), probe_(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.PassesProxy(proxy); }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                           const btCollisionObjectWrapper* wrapper1, int, int index1) override {
    // Bullet can also report points where the shapes are merely close; a gap above 1e-4 does not
    // count as touching.
    if (point.getDistance() > 1e-4f) return 0;
    // The probe may come as either object of the pair, and the child index must be taken from the
    // same side as the other object.
    const bool probeFirst = wrapper0->getCollisionObject() == probe_;
    const btCollisionObjectWrapper* other = probeFirst ? wrapper1 : wrapper0;
    const ColliderRecord* record = scene_.RecordAt(other->getCollisionObject(), probeFirst ? index1 : index0);
    if (!filter_.Passes(record)) return 0;
    // Several contact points or triangles of one collider would otherwise list it repeatedly.
    if (std::find(found.begin(), found.end(), record->collider) == found.end())
      found.push_back(record->collider);
    return 0;
  }

  std::vector<Collider*> found;

 private:
  const PhysicsScene& scene_;
  Filter filter_;
  const btCollisionObject* probe_;
};

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t layerMask,
                               QueryTriggerInteraction triggers) {
  PhysicsScene* scene = CurrentScene();
  btCollisionWorld* world = scene ? scene->PrepareQuery() : nullptr;
  if (!world) return {};
  // The probe is never added to the world, so it lives just for this call and other queries cannot
  // see it.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCallback callback(*scene, Filter{scene, layerMask, scene->HitsTriggers(triggers)}, &probe);
  world->contactTest(&probe, callback);
  return callback.found;
}

// Serves both kinds of ray query. With all set, the hits go to allHits, which must not be null,
// and the return value is empty; otherwise allHits is unused.
std::optional<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  uint32_t layerMask, QueryTriggerInteraction triggers, bool all,
                                  std::vector<RaycastHit>* allHits) {
  PhysicsScene* scene = CurrentScene();
  btCollisionWorld* world = scene ? scene->PrepareQuery() : nullptr;
  if (!world) return std::nullopt;
  const std::optional<Segment> segment = MakeSegment(*scene, origin, direction, maxDistance);
  if (!segment) return std::nullopt;
  RayCallback callback(*scene, Filter{scene, layerMask, scene->HitsTriggers(triggers)}, *segment, all);
  world->rayTest(ToBt(segment->origin), ToBt(segment->origin + segment->direction * segment->length),
                 callback);
  if (all) {
    *allHits = callback.All();
    return std::nullopt;
  }
  return callback.Closest();
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  return CastRay(origin, direction, maxDistance, layerMask, triggers, false, nullptr);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
  // The direction may have any usable length, since MakeSegment normalizes it.
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::RaycastFromScreen(const Camera& camera, const Vector2& screenPoint,
                                                     float maxDistance, uint32_t layerMask,
                                                     QueryTriggerInteraction triggers) {
  return Raycast(camera.ScreenPointToRay(screenPoint), maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  // When the query cannot run, CastRay leaves the list untouched and the result is empty.
  CastRay(origin, direction, maxDistance, layerMask, triggers, true, &hits);
  return hits;
}

std::optional<RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  // A zero, negative or NaN radius is treated as a plain ray.
  if (!(radius > 0)) return Raycast(origin, direction, maxDistance, layerMask, triggers);
  PhysicsScene* scene = CurrentScene();
  btCollisionWorld* world = scene ? scene->PrepareQuery() : nullptr;
  if (!world) return std::nullopt;
  std::optional<Segment> segment = MakeSegment(*scene, origin, direction, maxDistance);
  if (!segment) return std::nullopt;
  // With reach 20 and radius 2, maxDistance 50 gives 22 while maxDistance 10 stays 10. This must
  // come before the sweep and MakeHit, which both use the length.
  segment->length = std::min(maxDistance, segment->length + radius);  // the sphere's edge reaches further
  btSphereShape sphere(radius);
  SweepCallback callback(*scene, Filter{scene, layerMask, scene->HitsTriggers(triggers)});
  const btTransform from(btQuaternion::getIdentity(), ToBt(segment->origin));
  const btTransform to(btQuaternion::getIdentity(),
                       ToBt(segment->origin + segment->direction * segment->length));
  world->convexSweepTest(&sphere, from, to, callback);
  if (!callback.best_) return std::nullopt;
  // The distance is how far the sphere's centre travelled, not how far away the touching point is.
  RaycastHit hit = MakeHit(*callback.best_, *segment, callback.m_closestHitFraction, callback.normal_);
  hit.point = FromBt(callback.point_);
  return hit;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  // Rejects negative and NaN radii; a radius of 0 goes on as a tiny sphere and so tests a point.
  if (!(radius >= 0)) return {};
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
  // Negative extents count as their size, and a flat box keeps a little thickness.
  const Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-4f));
  btBoxShape box(ToBt(half));
  // Keeps the margin within the thinnest side: half extents (1, 1, 0.01) give 0.005, while a box
  // of 1 on all sides gets 0.01.
  box.setMargin(std::min(0.01f, std::min({half.x, half.y, half.z}) * 0.5f));
  // Normalizing first means an orientation that has drifted from unit length still gives a pure
  // rotation.
  return Overlap(box, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)), layerMask, triggers);
}

Vector3 Physics::Gravity() {
  const PhysicsScene* scene = CurrentScene();
  return scene ? scene->Gravity() : Vector3(0, -9.81f, 0);
}

// Without a current world the value is dropped, not kept for the next one; the other per-world
// setters do the same.
void Physics::SetGravity(const Vector3& gravity) {
  if (PhysicsScene* scene = CurrentScene()) scene->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
  const PhysicsScene* scene = CurrentScene();
  // No world reads as true, the same as in a new world.
  return !scene || scene->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsScene* scene = CurrentScene()) scene->queriesHitTriggers = hit;
}

bool Physics::AutoSyncTransforms() {
  const PhysicsScene* scene = CurrentScene();
  return !scene || scene->autoSyncTransforms;
}

void Physics::SetAutoSyncTransforms(bool on) {
  if (PhysicsScene* scene = CurrentScene()) scene->autoSyncTransforms = on;
}

// Brings the poses up to date on request, which matters when auto-sync is off and PrepareQuery
// skips it.
void Physics::SyncTransforms() {
  if (PhysicsScene* scene = CurrentScene()) scene->SyncTransforms();
}

bool Physics::DebugDrawEnabled() { return DebugDrawFlag(); }

void Physics::SetDebugDrawEnabled(bool on) {
  DebugDrawFlag() = on;
  // The outlines go through DebugDraw, so that has to be on too. Switching the flag off leaves
  // DebugDraw as it is.
  if (on) DebugDraw::SetEnabled(true);
}

}  // namespace engine
