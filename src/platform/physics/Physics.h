// Physics queries and settings for game code: ray casts (also through a screen point of a camera),
// sphere casts and overlap tests, filtered by layer masks, plus gravity and the debug outlines.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
struct Ray;

// Whether a query sees trigger colliders; UseGlobal follows Physics::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Pointers stay valid until the hit objects are destroyed (at the end of the frame at the earliest).
struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // surface normal at the point, facing the ray's origin side
  float distance = 0;       // from the ray's origin along its direction
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // the hit collider's body, if it has one
  GameObject* gameObject = nullptr;  // the body's object, else the collider's own object
  Transform* transform = nullptr;    // gameObject's transform
};

// Queries run against the current world. A collider is seen when bit n of the layer mask is set
// for its object's layer n. Colliders that a ray starts inside are not hit; objects being
// destroyed are never hit. Transforms moved by code since the last physics step are picked up
// before each query unless auto-sync is switched off.
class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xffffffffu;
  static constexpr int IgnoreRaycastLayer = 2;
  // Every layer but "Ignore Raycast".
  static constexpr uint32_t DefaultRaycastLayers = AllLayers & ~(1u << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Closest hit along the ray within maxDistance; none for a zero direction or a negative length.
  static std::optional<RaycastHit> Raycast(
      const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
      uint32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::optional<RaycastHit> Raycast(
      const Ray& ray, float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The ray from a camera through a screen point (pixels from the bottom-left).
  static std::optional<RaycastHit> RaycastFromScreen(
      const Camera& camera, const Vector2& screenPoint, float maxDistance = Infinity,
      uint32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // One hit per collider, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
      uint32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A sphere swept along the ray; colliders it overlaps at its start are not reported.
  static std::optional<RaycastHit> SphereCast(
      const Vector3& origin, float radius, const Vector3& direction, float maxDistance = Infinity,
      uint32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside the volume, each once, in no particular order.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, uint32_t layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapBox(
      const Vector3& center, const Vector3& halfExtents,
      const Quaternion& orientation = Quaternion(1, 0, 0, 0), uint32_t layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Per world; (0, -9.81, 0) in a new one.
  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);
  // Per world; true in a new one (pointer presses see triggers too, as queries do).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Per world; true in a new one. When off, queries see poses as of the last step or SyncTransforms.
  static bool AutoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);
  static void SyncTransforms();

  // Collider outlines drawn through DebugDraw each frame (`--physics-debug`); for the whole run.
  static bool DebugDrawEnabled();
  static void SetDebugDrawEnabled(bool on);
};

// Registers the physics component types and enums and makes every new world run a PhysicsSystem.
void RegisterPhysics();

}  // namespace engine
