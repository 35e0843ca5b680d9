// Mesh storage, normals, bounds and blend-shape evaluation.
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"
#include "platform/render/GpuResources.h"

#include <atomic>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {
// Stores a mesh's vertex arrays and derives bounds, normals, bone boxes and morphed geometry from
// them. The geometry setters end in Changed, which raises the version; the outline normals and
// bone boxes remember the version they were built from and are rebuilt on the next request after
// it moves. Vertices have to be set before the other arrays, since those are resized or checked
// against the vertex count. Two process-wide counters track live meshes and their bytes, with each
// mesh remembering the share it last added.
Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback) {
  const float len = glm::length(v);
  return len > 1e-12f ? v / len : fallback;
}

// Area-weighted face normals summed into the vertices of each face.
void FaceNormals(const std::vector<Vector3>& positions, const std::vector<uint32_t>& triangles,
                 std::vector<Vector3>& out) {
  // Starting from zero matters because `out` may hold old normals, and the faces are added on top.
  out.assign(positions.size(), Vector3(0));
  const size_t n = positions.size();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    // The cross product is twice the face's area long, so leaving it unnormalised is what gives
    // large faces more say.
    const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    out[a] += face;
    out[b] += face;
    out[c] += face;
  }
  // A vertex used by no face, or whose faces cancel out, still has a zero sum and gets the up
  // vector.
  for (Vector3& v : out) v = SafeNormalize(v, math::Up());
}

struct PositionKey {
  int64_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};
// Equal keys hash alike; different keys that collide are told apart by operator==.
struct PositionKeyHash {
  size_t operator()(const PositionKey& k) const {
    return static_cast<size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
  }
};
// Rounds each axis to the nearest step of a 1e-4 grid: 0.12341 and 0.12344 both become 1234, while
// 0.12346 becomes 1235.
PositionKey KeyOf(const Vector3& p) {
  constexpr float kWeld = 1e4f;  // positions closer than 0.1 mm are one corner
  return {std::llround(p.x * kWeld), std::llround(p.y * kWeld), std::llround(p.z * kWeld)};
}

std::atomic<size_t> g_liveBytes{0};
std::atomic<size_t> g_liveCount{0};

template <class T>
size_t BytesOf(const std::vector<T>& v) {
  // Capacity rather than size, as that is the memory the vector really holds.
  return v.capacity() * sizeof(T);
}
}  // namespace

size_t Mesh::LiveBytes() { return g_liveBytes.load(); }
size_t Mesh::LiveCount() { return g_liveCount.load(); }

void Mesh::Recount() const {
  size_t bytes = BytesOf(vertices_) + BytesOf(normals_) + BytesOf(uv_) + BytesOf(colors_) + BytesOf(triangles_) +
                 BytesOf(boneWeights_) + BytesOf(bindposes_) + BytesOf(boneBounds_) + BytesOf(outlineNormals_);
  for (const BlendShape& b : blendShapes_) bytes += BytesOf(b.deltaVertices) + BytesOf(b.deltaNormals);
  // The new size is added before the old share is taken off, so the unsigned total can't wrap
  // below zero in between.
  g_liveBytes += bytes;
  g_liveBytes -= counted_;
  counted_ = bytes;
}

Mesh::Mesh() { ++g_liveCount; }

// The GPU handles, version and cached results are left at their defaults, so the copy shares no
// upload and builds its own caches. A released source gives a copy whose surface arrays are empty
// as well, hence the flag is carried over.
Mesh::Mesh(const Mesh& other)
    : Asset(other),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      triangles_(other.triangles_),
      blendShapes_(other.blendShapes_),
      boneWeights_(other.boneWeights_),
      bindposes_(other.bindposes_),
      bounds_(other.bounds_) {
  ++g_liveCount;
  surfaceReleased_ = other.surfaceReleased_;
  Recount();
}

Mesh::~Mesh() {
  // Takes off exactly what the last Recount added, which keeps the total balanced.
  g_liveBytes -= counted_;
  --g_liveCount;
  GpuResources::Release(GpuObjectKind::VertexArray, gpu.vao, gpu.context);
  GpuResources::Release(GpuObjectKind::Buffer, gpu.vbo, gpu.context);
  GpuResources::Release(GpuObjectKind::Buffer, gpu.ibo, gpu.context);
  GpuResources::Release(GpuObjectKind::Buffer, gpu.skinVbo, gpu.context);
}

// Must follow any change to the geometry: without the new version, the caches and the GPU copy
// would go on showing the old shape.
void Mesh::Changed() {
  if (surfaceReleased_) {
    // What was let go comes back as the defaults SetVertices gives.
    surfaceReleased_ = false;
    // resize only fills what is missing, so an array just set by the caller (SetNormals after a
    // release, say) keeps its values while the other two return as defaults.
    normals_.resize(vertices_.size(), math::Up());
    uv_.resize(vertices_.size(), Vector2(0));
    colors_.resize(vertices_.size(), Color::White());
  }
  ++version_;
  Recount();
}

namespace {
std::atomic<bool> g_releaseSurface{false};
}  // namespace

void Mesh::SetReleaseSurfaceAfterUpload(bool on) { g_releaseSurface = on; }
bool Mesh::ReleaseSurfaceAfterUpload() { return g_releaseSurface.load(); }

// Swapping with an empty vector gives the memory back, which clear() would not. The version stays
// as it is, so the GPU copy still counts as current.
void Mesh::ReleaseSurfaceData() const {
  std::vector<Vector3>().swap(normals_);
  std::vector<Vector2>().swap(uv_);
  std::vector<Color>().swap(colors_);
  surfaceReleased_ = true;
  Recount();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  // Existing entries are kept and only the added vertices get defaults; call RecalculateNormals if
  // the shape itself has changed.
  normals_.resize(vertices_.size(), math::Up());
  uv_.resize(vertices_.size(), Vector2(0));
  colors_.resize(vertices_.size(), Color::White());
  RecalculateBounds();
  Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  normals.resize(vertices_.size(), math::Up());
  normals_ = std::move(normals);
  Changed();
}

void Mesh::SetUv(std::vector<Vector2> uv) {
  uv.resize(vertices_.size(), Vector2(0));
  uv_ = std::move(uv);
  Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
  colors.resize(vertices_.size(), Color::White());
  colors_ = std::move(colors);
  Changed();
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  // Drops a trailing partial triangle: 8 indices become 6.
  const size_t whole = triangles.size() - triangles.size() % 3;
  triangles.resize(whole);
  for (uint32_t& i : triangles) {
    if (i >= vertices_.size()) {
      Log::Error("Mesh " + Name() + ": triangle index " + std::to_string(i) + " past the " +
                 std::to_string(vertices_.size()) + " vertices; set to 0");
      i = 0;
    }
  }
  triangles_ = std::move(triangles);
  Changed();
}

void Mesh::RecalculateNormals() {
  FaceNormals(vertices_, triangles_, normals_);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    // An empty mesh gets a zero-sized box at the origin.
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

// The first pass sums the normals of all vertices that share a grid position, the second hands
// each vertex the normalised sum. The returned reference is to the cache, so its contents change
// with the next rebuild or release.
const std::vector<Vector3>& Mesh::OutlineNormals() const {
  if (outlineVersion_ == version_ && outlineNormals_.size() == vertices_.size()) return outlineNormals_;
  std::unordered_map<PositionKey, Vector3, PositionKeyHash> sums;
  sums.reserve(vertices_.size());
  // Without normals (let go after an upload) every vertex is taken as facing up.
  const auto normal = [&](size_t i) { return i < normals_.size() ? normals_[i] : math::Up(); };
  for (size_t i = 0; i < vertices_.size(); ++i) sums[KeyOf(vertices_[i])] += normal(i);
  outlineNormals_.resize(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    // Where the normals at a corner cancel, as on two faces back to back, the vertex keeps its
    // own.
    outlineNormals_[i] = SafeNormalize(sums[KeyOf(vertices_[i])], normal(i));
  }
  outlineVersion_ = version_;
  Recount();
  return outlineNormals_;
}

void Mesh::ReleaseOutlineNormals() const {
  std::vector<Vector3>().swap(outlineNormals_);
  // Versions start at 1, so 0 matches none and forces a rebuild.
  outlineVersion_ = 0;
  Recount();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
  boneWeights_ = std::move(weights);
  Changed();
}

void Mesh::SetBindposes(std::vector<Matrix4> bindposes) {
  bindposes_ = std::move(bindposes);
  Changed();
}

const std::vector<Mesh::BoneBox>& Mesh::BoneBounds() const {
  if (boneBoundsVersion_ == version_ && boneBounds_.size() == bindposes_.size()) return boneBounds_;
  boneBounds_.assign(bindposes_.size(), BoneBox{});
  // The inverted start values make the first point replace both ends of the box.
  std::vector<Vector3> lo(bindposes_.size(), Vector3(1e30f)), hi(bindposes_.size(), Vector3(-1e30f));
  // With a weight count that doesn't match the vertices, no bone gets a valid box.
  if (boneWeights_.size() == vertices_.size()) {
    for (size_t v = 0; v < vertices_.size(); ++v) {
      for (int k = 0; k < 4; ++k) {
        const BoneWeight& w = boneWeights_[v];
        // Unused slots have index 0 and weight 0; without this test they would stretch bone 0's
        // box over vertices it doesn't move.
        if (w.weight[k] <= 0 || w.index[k] >= bindposes_.size()) continue;
        const Vector3 p(bindposes_[w.index[k]] * Vector4(vertices_[v], 1));
        lo[w.index[k]] = glm::min(lo[w.index[k]], p);
        hi[w.index[k]] = glm::max(hi[w.index[k]], p);
        boneBounds_[w.index[k]].valid = true;
      }
    }
  }
  for (size_t b = 0; b < boneBounds_.size(); ++b) {
    if (!boneBounds_[b].valid) continue;
    boneBounds_[b].box.center = (lo[b] + hi[b]) * 0.5f;
    boneBounds_[b].box.extents = (hi[b] - lo[b]) * 0.5f;
  }
  boneBoundsVersion_ = version_;
  return boneBounds_;
}

int Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices,
                        std::vector<Vector3> deltaNormals) {
  if (deltaVertices.size() != vertices_.size()) {
    Log::Error("Mesh " + Name() + ": blend shape \"" + name + "\" has " +
               std::to_string(deltaVertices.size()) + " offsets for " + std::to_string(vertices_.size()) +
               " vertices; ignored");
    return -1;
  }
  // Normal offsets of the wrong length are dropped while the shape is kept; its normals are then
  // computed from the faces.
  if (!deltaNormals.empty() && deltaNormals.size() != vertices_.size()) deltaNormals.clear();
  blendShapes_.push_back({std::move(name), std::move(deltaVertices), std::move(deltaNormals)});
  Changed();
  return static_cast<int>(blendShapes_.size()) - 1;
}

// With duplicate names the first one added wins.
int Mesh::GetBlendShapeIndex(const std::string& name) const {
  for (size_t i = 0; i < blendShapes_.size(); ++i) {
    if (blendShapes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const BlendShape* Mesh::GetBlendShape(int index) const {
  if (index < 0 || index >= BlendShapeCount()) return nullptr;
  return &blendShapes_[static_cast<size_t>(index)];
}

void Mesh::ClearBlendShapes() {
  blendShapes_.clear();
  Changed();
}

// Starts from the stored vertices on each call, so results don't build up from frame to frame.
// Weights beyond the last shape are ignored.
void Mesh::ApplyBlendShapes(const std::vector<float>& weights, std::vector<Vector3>& outVertices,
                            std::vector<Vector3>& outNormals) const {
  outVertices = vertices_;
  bool anyWeight = false;
  bool allHaveNormals = true;
  for (size_t s = 0; s < blendShapes_.size() && s < weights.size(); ++s) {
    // Weight 50 adds half of each offset. Nothing is clamped, so 150 overshoots to one and a half
    // times.
    const float w = weights[s] / 100.0f;
    if (w == 0) continue;
    anyWeight = true;
    const BlendShape& shape = blendShapes_[s];
    for (size_t i = 0; i < outVertices.size(); ++i) outVertices[i] += shape.deltaVertices[i] * w;
    if (shape.deltaNormals.empty()) allHaveNormals = false;
  }
  if (!anyWeight) {
    outNormals = normals_;
    return;
  }
  // One active shape without normal offsets is enough to have all normals rebuilt from the moved
  // faces, leaving the stored normals and the other shapes' offsets unused.
  if (!allHaveNormals) {
    FaceNormals(outVertices, triangles_, outNormals);
    return;
  }
  outNormals = normals_;
  for (size_t s = 0; s < blendShapes_.size() && s < weights.size(); ++s) {
    const float w = weights[s] / 100.0f;
    if (w == 0) continue;
    for (size_t i = 0; i < outNormals.size(); ++i) outNormals[i] += blendShapes_[s].deltaNormals[i] * w;
  }
  for (Vector3& n : outNormals) n = SafeNormalize(n, math::Up());
}

}  // namespace engine
