// A navigation mesh: the walkable surface of a scene, voxelised from its solid geometry with
// Recast, and the path queries over it (Detour). Built from world-space triangles; surfaces that a
// character of the configured size can stand on (flat enough, with head room, away from walls by
// the agent radius) become polygons.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

enum class NavMeshPathStatus {
  PathComplete,  // leads to the destination
  PathPartial,   // the destination cannot be reached; leads as close as the mesh allows
  PathInvalid,   // no path (no mesh, or start or end off the mesh)
};

struct NavMeshBuildSettings {
  float agentRadius = 0.35f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.15f;
  float cellHeight = 0.1f;
};

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;  // from the start to the end point, straight legs between
  float Length() const;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds from world-space triangles (three indices each). Returns false with a reason when no
  // walkable polygon came out; the mesh is empty then.
  bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
             const NavMeshBuildSettings& settings, std::string* error = nullptr);
  bool Empty() const { return polygons_ == 0; }
  int PolygonCount() const { return polygons_; }
  const NavMeshBuildSettings& Settings() const { return settings_; }

  // The nearest point of the mesh within `halfExtents` of `point` (a box around it).
  std::optional<Vector3> SamplePosition(const Vector3& point, const Vector3& halfExtents) const;
  // A path between two points, each first moved onto the mesh within `halfExtents`.
  NavMeshPath CalculatePath(const Vector3& from, const Vector3& to, const Vector3& halfExtents = {1, 2, 1}) const;
  // The outline of every polygon (for the debug view).
  const std::vector<std::pair<Vector3, Vector3>>& Edges() const { return edges_; }

  // For the crowd that moves agents over this mesh.
  dtNavMesh* Detour() const { return mesh_; }
  dtNavMeshQuery* Query() const { return query_; }
  const dtQueryFilter& Filter() const { return *filter_; }

 private:
  void Clear();
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  int polygons_ = 0;
  NavMeshBuildSettings settings_;
  std::vector<std::pair<Vector3, Vector3>> edges_;
};

}  // namespace engine
