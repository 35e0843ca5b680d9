// NavMeshSurface: gathers the solid boxes of the loaded scenes as triangles and builds the mesh.
#include "platform/nav/NavMeshSurface.h"

#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Five faces of a box (its underside would only wall in a hollow inside it), wound so that the
// top's normal points up.
void AddBox(const Matrix4& m, const Vector3& c, const Vector3& size, std::vector<Vector3>& verts,
            std::vector<int>& tris) {
  // All boxes share one vertex list, so this box's indices are offset by the vertices already
  // there. Each call appends exactly 8 vertices and 30 indices.
  const Vector3 h = size * 0.5f;
  const int base = static_cast<int>(verts.size());
  // Corner i takes the plus side on every axis whose bit is set: i = 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const Vector3 local(c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z));
    verts.push_back(Vector3(m * glm::vec4(local, 1)));
  }
  // Corner index bits: x = 1, y = 2, z = 4. The sides' winding does not matter: they are walls.
  const int quads[5][4] = {{2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  // Each quad is split along its q[0]-q[2] diagonal: with base 8 the top becomes 10, 14, 15 and
  // 10, 15, 11.
  for (const auto& q : quads) {
    tris.insert(tris.end(), {base + q[0], base + q[1], base + q[2], base + q[0], base + q[2], base + q[3]});
  }
}

// Tests for overlap, not containment, and touching faces count. Only a size of zero or less on all
// three axes means unbounded: (10, 0, 10) takes just the boxes that reach the plane y = center.y.
bool Inside(const Vector3& lo, const Vector3& hi, const Vector3& center, const Vector3& size) {
  if (size.x <= 0 && size.y <= 0 && size.z <= 0) return true;
  const Vector3 a = center - size * 0.5f, b = center + size * 0.5f;
  return lo.x <= b.x && hi.x >= a.x && lo.y <= b.y && hi.y >= a.y && lo.z <= b.z && hi.z >= a.z;
}

}  // namespace

void NavMeshSurface::Start() {
  if (buildOnStart) Build();
}

// The lookup may give null during teardown. ClearMesh does nothing when another surface has set
// the world's mesh since.
void NavMeshSurface::OnDestroy() {
  if (auto* nav = World::Current().FindSystem<NavigationSystem>()) nav->ClearMesh(this);
}

bool NavMeshSurface::Build() {
  const auto started = std::chrono::steady_clock::now();
  std::vector<Vector3> verts;
  std::vector<int> tris;
  int boxes = 0;
  struct Solid {
    const GameObject* object;
    Vector3 center, size;
  };
  std::vector<Solid> solids;
  for (BoxCollider* box : World::Current().FindObjectsOfType<BoxCollider>()) {
    if (!box->Enabled() || box->IsTrigger()) continue;
    const GameObject& g = box->GetGameObject();
    // Layer 3 with mask 0x8 passes: 8 >> 3 is 1.
    if (((layerMask >> g.Layer()) & 1u) == 0) continue;
    // The body may sit on a parent, so a collider on a child of a moving object is left out too.
    if (Rigidbody* body = g.GetComponentInParent<Rigidbody>(); body && !body->IsKinematic()) continue;
    solids.push_back({&g, box->Center(), box->Size()});
  }
  // Obstacles are taken whatever their layer or body; only the enabled flag counts.
  for (NavMeshObstacle* o : World::Current().FindObjectsOfType<NavMeshObstacle>()) {
    if (o->Enabled()) solids.push_back({&o->GetGameObject(), o->center, o->size});
  }
  // A box is appended first and measured afterwards, since its world bounds are known only once
  // its corners are transformed.
  for (const Solid& solid : solids) {
    const size_t first = verts.size();
    AddBox(solid.object->GetTransform().LocalToWorldMatrix(), solid.center, solid.size, verts, tris);
    // These are the axis-aligned bounds of the eight corners. For a turned box they are larger
    // than the box itself, so one just outside the build's bounds may still be taken.
    Vector3 lo(verts[first]), hi(verts[first]);
    for (size_t i = first; i < verts.size(); ++i) {
      lo = glm::min(lo, verts[i]);
      hi = glm::max(hi, verts[i]);
    }
    if (!Inside(lo, hi, center, size)) {
      // Takes back what AddBox appended: 5 faces of 2 triangles with 3 indices each are 30. A
      // change to the faces there must change this number.
      verts.resize(first);
      tris.resize(tris.size() - 30);
      continue;
    }
    ++boxes;
  }
  // Boxes reaching beyond the bounds are cut to them by clipping the build's own box.
  if (size.x > 0 || size.z > 0) {
    // With center.x 0 and size.x 10, a floor from -20 to 20 shrinks to -5 to 5. Each axis is
    // clamped only if its size is positive, and height is left as it is.
    const Vector3 a = center - size * 0.5f, b = center + size * 0.5f;
    for (Vector3& v : verts) {
      if (size.x > 0) v.x = glm::clamp(v.x, a.x, b.x);
      if (size.z > 0) v.z = glm::clamp(v.z, a.z, b.z);
    }
  }
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  auto mesh = std::make_shared<NavMesh>();
  std::string error;
  const bool ok = mesh->Build(verts, tris, s, &error);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (!ok) {
    Log::Warning("NavMeshSurface '" + GetGameObject().Name() + "': " + error);
  } else {
    Log::Debug("NavMeshSurface '" + GetGameObject().Name() + "': " + std::to_string(mesh->PolygonCount()) +
              " polygons from " + std::to_string(boxes) + " boxes in " + std::to_string(static_cast<int>(ms)) + " ms");
  }
  // The result is kept even after a failed build, so Mesh() is then not null. The navigation
  // system gets null in that case, which drops the world's previous mesh as well.
  mesh_ = mesh;
  NavigationSystem::Current().SetMesh(ok ? mesh : nullptr, this);
  return ok;
}

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
  t.Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("center", &NavMeshSurface::center)
      .Field("size", &NavMeshSurface::size)
      .Field("buildOnStart", &NavMeshSurface::buildOnStart)
      .Operation("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

}  // namespace engine

BC_REGISTER(engine::NavMeshSurface)
