// NavMesh: a single-tile Recast build (voxelise, filter, regions, contours, polygons, detail) and
// Detour queries over the result.
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Turns a triangle soup into a Detour navigation mesh and answers point and path queries on it.
// Build runs the Recast stages in a fixed order, each feeding the next, packs the polygons into
// one Detour tile, and then makes the query object and the outline for the debug view. The walk
// flag ties the halves together: Build sets it on walkable polygons and the filter made in the
// constructor admits only polygons that carry it. SamplePosition and CalculatePath first snap
// their points to the mesh, and give an empty result when no mesh is built.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 512;

// Frees a Recast object when the scope ends, so each early return in Build releases what was
// allocated so far. Copying is deleted because two owners would free the same pointer twice.
template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* t) : p(t) {}
  ~Owned() { Free(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

Vector3 FromRc(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

// Adds up the legs between neighbouring corners; a path with no corner or a single one has length
// 0.
float NavMeshPath::Length() const {
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += glm::length(corners[i] - corners[i - 1]);
  return sum;
}

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() { Clear(); }

// The query goes before the mesh because it points into it. Pointers handed out earlier by
// Detour() or Query() are dangling after this, and Build calls it at its start.
void NavMesh::Clear() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  query_ = nullptr;
  mesh_ = nullptr;
  polygons_ = 0;
  edges_.clear();
}

bool NavMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                    const NavMeshBuildSettings& s, std::string* error) {
  Clear();
  settings_ = s;
  // Failures after this point end here, so a failed Build leaves an empty mesh and never the
  // previous one.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Clear();
    return false;
  };
  const int nverts = static_cast<int>(vertices.size());
  // One or two indices left over after the last full triangle are ignored, though the check below
  // still looks at them.
  const int ntris = static_cast<int>(indices.size() / 3);
  if (nverts == 0 || ntris == 0) return fail("no geometry to walk on");
  for (int i : indices) {
    if (i < 0 || i >= nverts) return fail("a triangle names a vertex that does not exist");
  }
  std::vector<float> verts(static_cast<size_t>(nverts) * 3);
  for (int i = 0; i < nverts; ++i) std::memcpy(&verts[static_cast<size_t>(i) * 3], &vertices[static_cast<size_t>(i)], sizeof(float) * 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast counts in whole cells, and the rounding leans to the cautious side: height and radius
  // go up, climb goes down. With the default sizes, radius 0.35 / 0.15 = 2.33 becomes 3 cells,
  // which keeps agents 0.45 from walls.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are in cells, so they grow with the cell size: at 0.15 a cell covers 0.0225
  // square units, making 64 cells 1.44 and 400 cells 9 square units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  // Head room above the highest surface.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) return fail("the geometry has no extent");
  // Multiplied as long long because the product of two large ints could overflow. The limit equals
  // a grid of 4096 by 4096 columns, about 614 units a side at the default cell size.
  if (static_cast<long long>(cfg.width) * cfg.height > 16LL * 1024 * 1024) return fail("the area is too large for its cell size");

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the height field");
  // Triangles that are too steep, or wound so that their normal points down, keep area 0. They are
  // still rasterised, so they block the way without being walkable.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, indices.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, indices.data(), areas.data(), ntris, *solid.p, cfg.walkableClimb))
    return fail("could not rasterise the geometry");
  // This filter marks low obstacles as walkable and must come first; run after the next two, it
  // could bring back spans that they had ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p))
    return fail("could not build the compact height field");
  // Shrinking by the agent radius lets the queries treat the agent as a point. It has to precede
  // the distance field, which the regions are then grown from.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return fail("could not erode the walkable area");
  if (!rcBuildDistanceField(&ctx, *chf.p)) return fail("could not build the distance field");
  if (!rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("could not build regions");
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p))
    return fail("could not build contours");
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) return fail("could not build polygons");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.p))
    return fail("could not build the detail mesh");
  if (pmesh.p->npolys == 0) return fail("nothing is walkable for an agent of this size");
  // Detour's filter passes a polygon only if it shares a bit with the include flags, so without
  // this step no query would find anything.
  for (int i = 0; i < pmesh.p->npolys; ++i) {
    pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh.p->verts;
  params.vertCount = pmesh.p->nverts;
  params.polys = pmesh.p->polys;
  params.polyAreas = pmesh.p->areas;
  params.polyFlags = pmesh.p->flags;
  params.polyCount = pmesh.p->npolys;
  params.nvp = pmesh.p->nvp;
  params.detailMeshes = dmesh.p->meshes;
  params.detailVerts = dmesh.p->verts;
  params.detailVertsCount = dmesh.p->nverts;
  params.detailTris = dmesh.p->tris;
  params.detailTriCount = dmesh.p->ntris;
  // Detour takes the agent's sizes in world units here, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh.p->bmin);
  rcVcopy(params.bmax, pmesh.p->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("could not pack the navigation data");
  mesh_ = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands the buffer to the mesh, which frees it along with the tile once init
  // has succeeded.
  if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("could not set up the navigation mesh");
  }
  query_ = dtAllocNavMeshQuery();
  if (!query_ || dtStatusFailed(query_->init(mesh_, 2048))) return fail("could not set up the path query");
  // Set after mesh and query both stand, so Empty() stays true for a build that failed on the way.
  polygons_ = pmesh.p->npolys;

  // Polygon outlines, slightly lifted so they show over the floor.
  const rcPolyMesh& pm = *pmesh.p;
  const int nvp = pm.nvp;
  // Polygon vertices are stored as cell counts from the lower bound; this turns them back into
  // world positions.
  auto vertexAt = [&](unsigned short v) {
    const unsigned short* p = &pm.verts[v * 3];
    return Vector3(pm.bmin[0] + p[0] * pm.cs, pm.bmin[1] + (p[1] + 1) * pm.ch + 0.02f, pm.bmin[2] + p[2] * pm.cs);
  };
  for (int i = 0; i < pm.npolys; ++i) {
    // Each polygon takes 2 * nvp entries: its vertex indices, padded with RC_MESH_NULL_IDX, then
    // the neighbour across each edge.
    const unsigned short* poly = &pm.polys[i * nvp * 2];
    for (int j = 0; j < nvp; ++j) {
      if (poly[j] == RC_MESH_NULL_IDX) break;
      // The last vertex joins back to the first: in a triangle with nvp 6, j = 2 finds padding at
      // entry 3 and gets k = 0.
      const int k = (j + 1 < nvp && poly[j + 1] != RC_MESH_NULL_IDX) ? j + 1 : 0;
      // Shared edges once: only from the lower-numbered side.
      const unsigned short neighbour = poly[nvp + j];
      // An edge between polygons 3 and 7 is added at 3 and skipped at 7. Border edges have the
      // high bit set and so are always kept.
      if ((neighbour & 0x8000) == 0 && neighbour < i) continue;
      edges_.emplace_back(vertexAt(poly[j]), vertexAt(poly[k]));
    }
  }
  return true;
}

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, const Vector3& halfExtents) const {
  if (!query_) return std::nullopt;
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success even when no polygon lies in the box, so the zero ref has to be tested
  // as well.
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &ref, nearest)) || !ref)
    return std::nullopt;
  return FromRc(nearest);
}

NavMeshPath NavMesh::CalculatePath(const Vector3& from, const Vector3& to, const Vector3& halfExtents) const {
  NavMeshPath out;
  if (!query_) return out;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  query_->findNearestPoly(&from.x, &halfExtents.x, filter_.get(), &startRef, start);
  query_->findNearestPoly(&to.x, &halfExtents.x, filter_.get(), &endRef, end);
  if (!startRef || !endRef) return out;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, filter_.get(), polys.data(), &count, kMaxPathPolys)) ||
      count == 0)
    return out;
  float goal[3];
  std::memcpy(goal, end, sizeof(goal));
  // The search ends at the polygon nearest the goal when the goal cannot be reached, and a way
  // longer than kMaxPathPolys is cut off; both show as a last polygon other than endRef. The goal
  // then moves to the closest point on that polygon.
  const bool reached = polys[static_cast<size_t>(count - 1)] == endRef;
  if (!reached) query_->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], end, goal, nullptr);
  std::vector<float> straight(static_cast<size_t>(kMaxPathPolys) * 3);
  int corners = 0;
  // Pulls the polygon corridor tight into straight legs; the corners include both the start and
  // the goal.
  query_->findStraightPath(start, goal, polys.data(), count, straight.data(), nullptr, nullptr, &corners, kMaxPathPolys);
  for (int i = 0; i < corners; ++i) out.corners.push_back(FromRc(&straight[static_cast<size_t>(i) * 3]));
  out.status = reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return out;
}

}  // namespace engine
