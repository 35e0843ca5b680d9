// WaypointPath: the nodes of a path and its debug outline.
#include "platform/path/WaypointPath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"

namespace engine {

// Looks the path's nodes up afresh on every call and derives the count, points, length and debug
// outline from that list. Nothing is cached, so a moved, added or destroyed node shows in the next
// call. An explicit list wins over the children even when none of its references resolve; the path
// is then empty.
std::vector<const Transform*> WaypointPath::Nodes() const {
  std::vector<const Transform*> out;
  if (!waypoints.empty()) {
    for (const Ref<Transform>& w : waypoints) {
      if (const Transform* t = w.Get()) out.push_back(t);
    }
    return out;
  }
  for (const Transform* child : GetTransform().Children()) {
    if (!child->GetGameObject().IsBeingDestroyed()) out.push_back(child);
  }
  return out;
}

int WaypointPath::Count() const { return static_cast<int>(Nodes().size()); }

// An index outside the current nodes, such as any index of an empty path, gives the path object's
// own position.
Vector3 WaypointPath::Point(int i) const {
  const std::vector<const Transform*> nodes = Nodes();
  if (i < 0 || i >= static_cast<int>(nodes.size())) return GetTransform().Position();
  return nodes[static_cast<size_t>(i)]->Position();
}

std::vector<Vector3> WaypointPath::Points() const {
  std::vector<Vector3> out;
  for (const Transform* t : Nodes()) out.push_back(t->Position());
  return out;
}

float WaypointPath::Length() const {
  const std::vector<Vector3> p = Points();
  float length = 0;
  // Starts at the second point, so zero or one point gives length 0; points at x = 0, 3 and 5 give
  // 3 + 2 = 5.
  for (size_t i = 1; i < p.size(); ++i) length += glm::length(p[i] - p[i - 1]);
  return length;
}

void WaypointPath::LateUpdate() {
  if (!Physics::DebugDrawEnabled()) return;
  const std::vector<Vector3> p = Points();
  const Vector3 up(0, 0.25f, 0);
  for (size_t i = 0; i < p.size(); ++i) {
    DebugDraw::Line(p[i], p[i] + up, debugColor);
    if (i > 0) DebugDraw::Line(p[i - 1], p[i], debugColor);
  }
}

void WaypointPath::Reflect(TypeBuilder<WaypointPath>& t) {
  t.Field("waypoints", &WaypointPath::waypoints).Field("debugColor", &WaypointPath::debugColor);
}

}  // namespace engine

BC_REGISTER(engine::WaypointPath)
