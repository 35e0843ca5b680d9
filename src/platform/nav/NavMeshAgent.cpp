// NavMeshAgent: a Detour crowd agent behind a component; the crowd is the world's NavigationSystem.
#include "platform/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"

namespace engine {
namespace {

// Links a component to an agent in a Detour crowd. SetDestination and Warp record what is wanted;
// PreStep, meant to run before the crowd's update, joins the crowd if need be, passes on moves
// made by other code, then the current settings and any new target. PostStep, meant for after the
// update, writes the crowd's position and heading to the transform, and Track refreshes the path
// state. The transform sits baseOffset above the point the crowd works with, and lastWritten_ is
// how a move from outside is noticed.
constexpr float kWarpJump = 2.0f;
// Half sizes of the search box: a target may lie up to 2 units sideways and 4 units up or down
// from the mesh.
const Vector3 kDestinationExtents(2, 4, 2);

Vector3 V(const float* v) { return {v[0], v[1], v[2]}; }

dtCrowdAgentParams Params(const NavMeshAgent& a, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(a.radius, 0.05f, 1.0f);  // the crowd is set up for radii up to 1
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.01f, a.acceleration);
  p.maxSpeed = std::max(0.0f, maxSpeed);
  // Both ranges grow with the agent: radius 0.5 looks for neighbours and walls within 6 units and
  // for path shortcuts within 15.
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  return p;
}

}  // namespace

void NavMeshAgent::OnEnable() { NavigationSystem::Current().Add(this); }

void NavMeshAgent::OnDisable() {
  if (auto* nav = World::Current().FindSystem<NavigationSystem>()) nav->Remove(this);
}

// True means the target was snapped to the mesh and accepted, not that a path exists; the search
// starts after PreStep sends the request. On false an earlier destination stays in force.
bool NavMeshAgent::SetDestination(const Vector3& target) {
  auto* nav = World::Current().FindSystem<NavigationSystem>();
  const NavMesh* mesh = nav ? nav->Mesh() : nullptr;
  if (!mesh || !mesh->Query()) {
    Log::Warning("NavMeshAgent '" + GetGameObject().Name() + "': no navigation mesh to walk on");
    return false;
  }
  dtPolyRef ref = 0;
  float nearest[3];
  mesh->Query()->findNearestPoly(&target.x, &kDestinationExtents.x, &mesh->Filter(), &ref, nearest);
  if (!ref) return false;
  const Vector3 point = V(nearest);
  // Asked again for the same place (drivers do this every step): keep the walk as it is.
  if (hasDestination_ && !needsRequest_ && glm::length(point - destination_) < 0.05f) return true;
  // Repeated calls compare with this stored point, not with the last one asked for. A target
  // creeping 0.02 per call therefore triggers a new request once it is 0.05 or more from here.
  destination_ = point;
  destinationRef_ = ref;
  hasDestination_ = true;
  needsRequest_ = true;
  // Set at once, so the path already counts as pending before the next PreStep.
  pending_ = true;
  return true;
}

void NavMeshAgent::SetDestinationTo(Transform* target) {
  if (target) SetDestination(target->Position());
}

// Forgets the destination and clears the crowd's target, but the agent stays in the crowd and
// stopped_ is left as it is.
void NavMeshAgent::ResetPath() {
  hasDestination_ = needsRequest_ = pending_ = hasPath_ = atStop_ = false;
  remaining_ = 0;
  corners_.clear();
  auto* nav = World::Current().FindSystem<NavigationSystem>();
  if (nav && nav->Crowd() && crowdIndex_ >= 0) nav->Crowd()->resetMoveTarget(crowdIndex_);
}

// Moves the agent by removing it from the crowd and adding it again at the new place. A position
// too far from the mesh returns false before anything has changed.
bool NavMeshAgent::Warp(const Vector3& position) {
  auto* nav = World::Current().FindSystem<NavigationSystem>();
  const NavMesh* mesh = nav ? nav->Mesh() : nullptr;
  if (!mesh) return false;
  const auto onMesh = mesh->SamplePosition(position, kDestinationExtents);
  if (!onMesh) return false;
  Leave(*nav);
  offMesh_ = false;
  // Must come before Join, which reads the agent's starting point from the transform.
  GetTransform().SetPosition(*onMesh + Vector3(0, baseOffset, 0));
  // The crowd's move target went with the removed agent, so a kept destination has to be requested
  // again.
  if (hasDestination_) needsRequest_ = true;
  if (nav->Crowd()) Join(*nav);
  return crowdIndex_ >= 0;
}

// Does nothing while offMesh_ is set. That flag keeps PreStep from retrying, and logging the same
// warning, at each step after a failed join; Warp clears it.
void NavMeshAgent::Join(NavigationSystem& nav) {
  dtCrowd* crowd = nav.Crowd();
  if (!crowd || crowdIndex_ >= 0 || offMesh_) return;
  const Vector3 at = GetTransform().Position() - Vector3(0, baseOffset, 0);
  const dtCrowdAgentParams p = Params(*this, speed);
  const int idx = crowd->addAgent(&at.x, &p);
  if (idx < 0) {
    offMesh_ = true;
    Log::Warning("NavMeshAgent '" + GetGameObject().Name() + "': too many agents on the navigation mesh");
    return;
  }
  // The crowd hands out a slot even when no polygon is near and marks the agent invalid, so the
  // slot is given back here.
  if (crowd->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
    crowd->removeAgent(idx);
    offMesh_ = true;
    Log::Warning("NavMeshAgent '" + GetGameObject().Name() + "': not on the navigation mesh");
    return;
  }
  crowdIndex_ = idx;
  // Records the transform as it is now, so the next PreStep does not take joining for a move by
  // other code.
  lastWritten_ = GetTransform().Position();
  if (hasDestination_) needsRequest_ = true;
}

// The index is cleared even when there is no crowd to remove the agent from, so a later Join can
// start afresh.
void NavMeshAgent::Leave(NavigationSystem& nav) {
  if (crowdIndex_ >= 0 && nav.Crowd()) nav.Crowd()->removeAgent(crowdIndex_);
  crowdIndex_ = -1;
  velocity_ = Vector3(0);
}

void NavMeshAgent::PreStep(NavigationSystem& nav) {
  dtCrowd* crowd = nav.Crowd();
  if (!crowd) return;
  if (crowdIndex_ < 0) Join(nav);
  if (crowdIndex_ < 0) return;
  dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex_);
  // The node was moved by code since the crowd last placed it.
  const Vector3 here = GetTransform().Position();
  if (glm::length(here - lastWritten_) > 1e-3f) {
    const Vector3 foot = here - Vector3(0, baseOffset, 0);
    // A jump of 3 units leaves and joins again at the new place, while a shift of 0.5 slides the
    // agent along the mesh and stops at its edges.
    if (glm::length(here - lastWritten_) > kWarpJump) {
      Leave(nav);
      if (hasDestination_) needsRequest_ = true;
      Join(nav);
      if (crowdIndex_ < 0) return;
      // The agent may have been given another slot, so the old pointer must not be used further.
      ag = crowd->getEditableAgent(crowdIndex_);
    } else if (ag->corridor.movePosition(&foot.x, nav.Mesh()->Query(), &nav.Mesh()->Filter())) {
      // The agent's own position has to follow its corridor, and the cached wall segments belonged
      // to the old place.
      dtVcopy(ag->npos, ag->corridor.getPos());
      ag->boundary.reset();
    }
    lastWritten_ = here;
  }
  // A halted agent stays in the crowd with top speed 0 and keeps its target, so it can go on
  // without a new request.
  const dtCrowdAgentParams p = Params(*this, stopped_ || atStop_ ? 0.0f : speed);
  crowd->updateAgentParameters(crowdIndex_, &p);
  if (needsRequest_) {
    crowd->requestMoveTarget(crowdIndex_, static_cast<dtPolyRef>(destinationRef_), &destination_.x);
    needsRequest_ = false;
    pending_ = true;
    atStop_ = false;
  }
}

void NavMeshAgent::PostStep(NavigationSystem& nav, float dt) {
  dtCrowd* crowd = nav.Crowd();
  if (!crowd || crowdIndex_ < 0) return;
  const dtCrowdAgent* ag = crowd->getAgent(crowdIndex_);
  velocity_ = V(ag->vel);
  Transform& self = GetTransform();
  if (updatePosition) self.SetPosition(V(ag->npos) + Vector3(0, baseOffset, 0));
  // Taken from the transform even when updatePosition is off, so that moves made by other code
  // after this are what PreStep passes to the crowd.
  lastWritten_ = self.Position();
  if (updateRotation && dt > 0) {
    Vector3 flat(velocity_.x, 0, velocity_.z);
    // At very low speed the direction is mostly noise, so the heading is left alone.
    if (glm::length(flat) > 0.1f) {
      const Quaternion want = math::LookRotation(glm::normalize(flat));
      const Quaternion now = self.Rotation();
      const float angle = math::Angle(now, want);
      const float step = angularSpeed * dt;
      // Turns at a limited rate: with 90 to go, a speed of 120 and dt 0.1, the step is 12 and the
      // blend 12 / 90. The tiny-angle test avoids dividing by zero.
      self.SetRotation(angle <= step || angle < 1e-3f ? want : math::Slerp(now, want, step / angle));
    }
  }
  Track(nav);
}

// Needs a valid crowdIndex_, which PostStep has checked before calling.
void NavMeshAgent::Track(NavigationSystem& nav) {
  const dtCrowdAgent* ag = nav.Crowd()->getAgent(crowdIndex_);
  corners_.clear();
  switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      // While a path is being worked out, the previous status and remaining distance are kept;
      // only the corners are gone.
      pending_ = true;
      return;
    case DT_CROWDAGENT_TARGET_FAILED:
      pending_ = hasPath_ = atStop_ = false;
      status_ = NavMeshPathStatus::PathInvalid;
      remaining_ = 0;
      return;
    case DT_CROWDAGENT_TARGET_VALID:
      break;
    default:
      pending_ = hasPath_ = false;
      remaining_ = 0;
      return;
  }
  // Stays true if a newer destination has been set but not yet sent, as the crowd's path then
  // still leads to the old one.
  pending_ = needsRequest_;
  hasPath_ = true;
  status_ = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  // The whole rest of the way, not just the crowd's next few corners.
  constexpr int kMaxCorners = 256;
  float straight[kMaxCorners * 3];
  int n = 0;
  nav.Mesh()->Query()->findStraightPath(ag->corridor.getPos(), ag->corridor.getTarget(), ag->corridor.getPath(),
                                        ag->corridor.getPathCount(), straight, nullptr, nullptr, &n, kMaxCorners);
  // Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7. When no corner comes back, the straight
  // distance to the corridor's target is used instead.
  remaining_ = 0;
  for (int i = 0; i < n; ++i) {
    corners_.push_back(V(&straight[i * 3]));
    if (i > 0) remaining_ += glm::length(corners_[static_cast<size_t>(i)] - corners_[static_cast<size_t>(i - 1)]);
  }
  if (n == 0) remaining_ = glm::length(V(ag->corridor.getTarget()) - V(ag->npos));
  // The crowd slows down ever more near the end; within five centimetres (or
  // against a wall, which steering keeps it off) it counts as there.
  atStop_ = remaining_ <= std::max(stoppingDistance, 0.05f);
}

// The operation named SetDestination is bound to SetDestinationTo, so it takes a Transform,
// ignores null and returns nothing.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Operation("SetDestination", &NavMeshAgent::SetDestinationTo)
      .Operation("ResetPath", &NavMeshAgent::ResetPath)
      .Operation("Stop", &NavMeshAgent::Stop)
      .Operation("Resume", &NavMeshAgent::Resume);
}

}  // namespace engine

BC_REGISTER(engine::NavMeshAgent)
