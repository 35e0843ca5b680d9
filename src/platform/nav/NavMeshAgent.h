// A character that finds its way over the world's navigation mesh: given a destination it plans a
// path, walks it at `speed` (accelerating and braking at `acceleration`), steers round other agents
// and stops once the path's remaining length is within `stoppingDistance`. The crowd moves the
// agent's node; code that moves the node itself drags the agent along the mesh (a jump of more
// than two units is a warp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/nav/NavMesh.h"

namespace engine {

class NavigationSystem;
class Transform;

class NavMeshAgent : public Behaviour {
  ENGINE_TYPE(NavMeshAgent, Behaviour)

 public:
  float speed = 3.5f;          // units per second
  float angularSpeed = 120.0f;  // degrees per second, when it turns its node
  float acceleration = 8.0f;    // units per second squared
  float stoppingDistance = 0.0f;
  float radius = 0.35f;  // 0.05 .. 1
  float height = 1.8f;
  float baseOffset = 0.0f;  // the node stands this high above the mesh
  bool obstacleAvoidance = true;
  bool updatePosition = true;  // the crowd moves the node
  bool updateRotation = true;  // and turns it to face where it walks

  // Plans a walk to the point of the mesh nearest `target`. False when there is no mesh or the
  // point is more than two units (four up or down) from it; the agent keeps its old path then.
  bool SetDestination(const Vector3& target);
  // The same, to a node's position (scene events, timelines: "SetDestination" with an object).
  void SetDestinationTo(Transform* target);
  // Where it is walking to (on the mesh).
  Vector3 Destination() const { return destination_; }
  // Forgets the destination; the agent brakes to a stop.
  void ResetPath();
  // Moves the agent (and its node) to the mesh point nearest `position`; false when none is near.
  bool Warp(const Vector3& position);

  bool PathPending() const { return pending_; }
  bool HasPath() const { return hasPath_; }
  NavMeshPathStatus PathStatus() const { return status_; }
  // Length of the rest of the path (0 without a path).
  float RemainingDistance() const { return remaining_; }
  Vector3 Velocity() const { return velocity_; }
  bool IsStopped() const { return stopped_; }
  // A stopped agent keeps its path but brakes and stands; resuming walks on.
  void SetIsStopped(bool stopped) { stopped_ = stopped; }
  void Stop() { stopped_ = true; }
  void Resume() { stopped_ = false; }
  bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
  // The straight legs still to walk, from the agent's position (for the debug view).
  const std::vector<Vector3>& Corners() const { return corners_; }

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<NavMeshAgent>& t);

 private:
  friend class NavigationSystem;
  // Around the frame's crowd update.
  void PreStep(NavigationSystem& nav);
  void PostStep(NavigationSystem& nav, float dt);
  void Join(NavigationSystem& nav);
  void Leave(NavigationSystem& nav);
  void Track(NavigationSystem& nav);

  int crowdIndex_ = -1;
  bool offMesh_ = false;  // tried to join and stood off the mesh; tried again on Warp or a new mesh
  bool hasDestination_ = false;
  bool needsRequest_ = false;
  uint64_t destinationRef_ = 0;  // the mesh polygon under the destination
  Vector3 destination_{0, 0, 0};
  Vector3 lastWritten_{0, 0, 0};
  bool pending_ = false;
  bool hasPath_ = false;
  bool atStop_ = false;
  bool stopped_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  float remaining_ = 0;
  Vector3 velocity_{0, 0, 0};
  std::vector<Vector3> corners_;
};

}  // namespace engine
