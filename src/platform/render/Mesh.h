// Triangle meshes: positions, normals, texture coordinates, vertex colours and blend shapes (morph
// targets), kept on the CPU so headless runs and tests can read them. The GPU backend uploads a copy
// whenever `Version()` changes and frees it when the mesh goes away.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size on each axis
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }
};

// One morph target: per-vertex offsets added at weight 100.
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;
  std::vector<Vector3> deltaNormals;  // empty: normals are recomputed from the morphed faces
};

// Up to four bones move a skinned vertex; weights sum to 1 (unused slots weigh 0).
struct BoneWeight {
  uint16_t index[4] = {0, 0, 0, 0};
  float weight[4] = {0, 0, 0, 0};
};

// Shapes every build knows by asset name ("box", "sphere" ...; see Primitives.h).
enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad, Disc, Cone };

class Mesh : public Asset {
 public:
  Mesh();
  ~Mesh() override;
  // A copy has its own GPU upload.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  // --- geometry ---------------------------------------------------------------------------------
  // Setting vertices resizes the other per-vertex arrays to match (normals up, uv 0, colours white).
  void SetVertices(std::vector<Vector3> vertices);
  void SetNormals(std::vector<Vector3> normals);
  void SetUv(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> colors);
  // Three indices a triangle; faces are front-facing where (b - a) x (c - a) points outwards.
  void SetTriangles(std::vector<uint32_t> triangles);
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector2>& Uv() const { return uv_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<uint32_t>& Triangles() const { return triangles_; }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Normals from the faces around each vertex (flat for meshes whose faces do not share vertices).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }
  // Normals averaged over every vertex at the same position: the outline pushes the hull out along
  // these so split (flat-shaded) corners do not open gaps. Recomputed with the geometry.
  const std::vector<Vector3>& OutlineNormals() const;
  // Frees the outline normals until they are asked for again (the GPU backend keeps its own copy of
  // a mesh that does not change).
  void ReleaseOutlineNormals() const;
  // Frees the normals, texture coordinates and colours once a GPU backend holds its own copy of them,
  // when `SetReleaseSurfaceAfterUpload` is on. Positions, triangles, bounds and bones stay (counts,
  // posing, bounds); the next geometry change brings defaults back. The backend does this only for
  // meshes drawn from their upload alone: not changing every frame, not skinned, no blend shapes.
  void ReleaseSurfaceData() const;
  // True once the surface data is gone and the geometry has not been set again since.
  bool SurfaceDataReleased() const { return surfaceReleased_; }
  // Off by default (tests make many GL contexts in one process, and an upload to a new context needs
  // the data); the game, with its one context, turns it on.
  static void SetReleaseSurfaceAfterUpload(bool on);
  static bool ReleaseSurfaceAfterUpload();

  // --- blend shapes -------------------------------------------------------------------------------
  // Adds a morph target; `deltaVertices` must have one entry per vertex (a mismatch is refused with
  // an error in the log and returns -1). Returns the shape's index.
  int AddBlendShape(std::string name, std::vector<Vector3> deltaVertices,
                    std::vector<Vector3> deltaNormals = {});
  int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  // -1 when no shape has that name.
  int GetBlendShapeIndex(const std::string& name) const;
  const BlendShape* GetBlendShape(int index) const;
  void ClearBlendShapes();
  // The geometry at the given weights (0..100 per shape, missing entries count as 0), with normals
  // rebuilt for the moved faces. Used by the skinned renderer; cheap enough for a few thousand
  // vertices a frame.
  void ApplyBlendShapes(const std::vector<float>& weights, std::vector<Vector3>& outVertices,
                        std::vector<Vector3>& outNormals) const;

  // --- skinning ------------------------------------------------------------------------------------
  // Per-vertex bones and weights (one entry per vertex, or none) and the inverse bind matrix of each
  // bone: mesh space to that bone's space at bind time. A skinned renderer supplies the bones.
  void SetBoneWeights(std::vector<BoneWeight> weights);
  void SetBindposes(std::vector<Matrix4> bindposes);
  const std::vector<BoneWeight>& BoneWeights() const { return boneWeights_; }
  const std::vector<Matrix4>& Bindposes() const { return bindposes_; }
  bool IsSkinned() const { return !bindposes_.empty() && boneWeights_.size() == vertices_.size(); }
  // Per bone, the box around the vertices it moves, in that bone's bind space (empty extents and
  // `valid` false for bones that move nothing). Posed bounds transform these instead of the vertices.
  struct BoneBox {
    Bounds box;
    bool valid = false;
  };
  const std::vector<BoneBox>& BoneBounds() const;

  // Bumped by every change; the GPU copy follows it.
  uint64_t Version() const { return version_; }

  // Every live mesh's geometry on the CPU side, in bytes, and how many meshes there are: the
  // memory report of a run with --log.
  static size_t LiveBytes();
  static size_t LiveCount();

  // Backend-owned upload (see GpuResources.h).
  struct Gpu {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint32_t skinVbo = 0;  // bone indices and weights, for meshes drawn skinned on the GPU
    uint32_t context = 0;
    uint64_t version = 0;
  };
  mutable Gpu gpu;

 private:
  void Changed();
  void Recount() const;
  mutable size_t counted_ = 0;  // this mesh's share of LiveBytes
  std::vector<Vector3> vertices_;
  // Mutable: the GPU copy stands for them once they are let go (ReleaseSurfaceData).
  mutable std::vector<Vector3> normals_;
  mutable std::vector<Vector2> uv_;
  mutable std::vector<Color> colors_;
  mutable bool surfaceReleased_ = false;
  std::vector<uint32_t> triangles_;
  std::vector<BlendShape> blendShapes_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4> bindposes_;
  mutable std::vector<BoneBox> boneBounds_;
  mutable uint64_t boneBoundsVersion_ = 0;
  Bounds bounds_;
  mutable std::vector<Vector3> outlineNormals_;
  mutable uint64_t outlineVersion_ = 0;
  uint64_t version_ = 1;
};

}  // namespace engine
