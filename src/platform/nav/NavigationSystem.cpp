// NavigationSystem: one Detour crowd over the current mesh; agents join it lazily, so agents and
// surfaces may start in any order.
#include "platform/nav/NavigationSystem.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"

namespace engine {
namespace {
// The crowd's fixed capacity, and the largest agent radius it is set up for; both go to init in
// Rebuild.
constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 1.0f;
}  // namespace

NavigationSystem::NavigationSystem() = default;

// The world frees its objects before its systems: the agents are gone by now.
NavigationSystem::~NavigationSystem() { dtFreeCrowd(crowd_); }

NavigationSystem& NavigationSystem::Current() { return World::Current().GetSystem<NavigationSystem>(); }

// The latest caller wins: its mesh replaces that of any earlier surface. The owner is noted even
// when the mesh is null.
void NavigationSystem::SetMesh(std::shared_ptr<NavMesh> mesh, const Object* owner) {
  mesh_ = std::move(mesh);
  owner_ = owner;
  Rebuild();
}

// A surface that was superseded must not take away its successor's mesh when it goes.
void NavigationSystem::ClearMesh(const Object* owner) {
  if (owner_ != owner) return;
  mesh_.reset();
  owner_ = nullptr;
  Rebuild();
}

// Crowd indices mean nothing outside the crowd that gave them, so they are reset together with it.
// Destinations survive and are marked to be requested again, and agents that stood off the old
// mesh get another try.
void NavigationSystem::Rebuild() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->offMesh_ = false;
    if (a->hasDestination_) a->needsRequest_ = true;
  }
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  // From here on a null crowd_ is the sign that there is nothing to walk on; Step then returns at
  // once.
  if (!mesh_ || mesh_->Empty()) return;
  crowd_ = dtAllocCrowd();
  if (!crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_->Detour())) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
  }
}

// Adding twice is harmless. The agent is only listed here and gets no place in the crowd yet.
void NavigationSystem::Add(NavMeshAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationSystem::Remove(NavMeshAgent* agent) {
  auto it = std::find(agents_.begin(), agents_.end(), agent);
  if (it == agents_.end()) return;
  // Leave comes before the erase and runs only for listed agents, so a second Remove does nothing.
  agent->Leave(*this);
  agents_.erase(it);
}

// Catches both kinds of pointer held here, agents and the mesh's owner, before they dangle.
void NavigationSystem::OnObjectDestroyed(Object& object) {
  if (auto* a = dynamic_cast<NavMeshAgent*>(&object)) Remove(a);
  if (&object == owner_) ClearMesh(owner_);
}

void NavigationSystem::Step(float dt) {
  if (!crowd_ || agents_.empty()) return;
  // Handles: an agent's node may be destroyed by code that runs while positions are written back.
  std::vector<Ref<NavMeshAgent>> list(agents_.begin(), agents_.end());
  // Every agent's PreStep comes before the one shared update, and every PostStep after it, so the
  // crowd moves all agents from the same moment.
  for (const Ref<NavMeshAgent>& r : list) {
    if (NavMeshAgent* a = r.Get()) a->PreStep(*this);
  }
  // With a dt of zero, as in a paused game, the crowd stands still but the passes before and after
  // it still run.
  if (dt > 0) crowd_->update(dt, nullptr);
  for (const Ref<NavMeshAgent>& r : list) {
    if (NavMeshAgent* a = r.Get()) a->PostStep(*this, dt);
  }
}

void NavigationSystem::OnAfterUpdate() { Step(Time::DeltaTime()); }

void NavigationSystem::OnLateUpdate() {
  if (!Physics::DebugDrawEnabled() || !mesh_) return;
  const Color meshColor(0.2f, 0.75f, 1.0f, 1);
  for (const auto& [a, b] : mesh_->Edges()) DebugDraw::Line(a, b, meshColor);
  const Color pathColor(1.0f, 0.85f, 0.1f, 1);
  for (NavMeshAgent* agent : agents_) {
    const auto& c = agent->Corners();
    // Starting at 1 pairs each corner with the one before; an empty path or a single corner draws
    // nothing.
    for (size_t i = 1; i < c.size(); ++i) DebugDraw::Line(c[i - 1], c[i], pathColor);
    // The agent's footprint: a square of its radius.
    const Vector3 p = agent->GetTransform().Position() + Vector3(0, 0.05f, 0);
    const float r = agent->radius;
    const Vector3 k[4] = {p + Vector3(-r, 0, -r), p + Vector3(r, 0, -r), p + Vector3(r, 0, r), p + Vector3(-r, 0, r)};
    for (int i = 0; i < 4; ++i) DebugDraw::Line(k[i], k[(i + 1) % 4], pathColor);
  }
}

namespace {
// Asking for the system is all the callback does, so a world has it without any surface or agent
// naming it.
const Registrar kNavigation(+[] { World::AddDefaultSystem([](World& w) { w.GetSystem<NavigationSystem>(); }); });
}  // namespace

}  // namespace engine
