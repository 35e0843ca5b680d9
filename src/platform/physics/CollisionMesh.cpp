// Triangle meshes for static colliders and their shared Bullet trees.
#include "platform/physics/CollisionMesh.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"

namespace engine {

// Collects vertices and triangle indices, checks them, and lends them to Bullet as a static
// triangle tree. The Builder's shapes all come down to AddVertex and the indexed AddTriangle, and
// Build passes the lists to FromTriangles, which drops bad triangles. The finished mesh builds its
// Bullet tree on the first BulletShape call and keeps it.
uint32_t CollisionMesh::Builder::AddVertex(const Vector3& position) {
  vertices_.push_back(position);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void CollisionMesh::Builder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.insert(indices_.end(), {a, b, c});
}

// Adds three new vertices each time; corners shared with earlier triangles are not merged.
void CollisionMesh::Builder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  const uint32_t ia = AddVertex(a);
  const uint32_t ib = AddVertex(b);
  AddTriangle(ia, ib, AddVertex(c));
}

void CollisionMesh::Builder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  const uint32_t ia = AddVertex(a);
  const uint32_t ib = AddVertex(b);
  const uint32_t ic = AddVertex(c);
  const uint32_t id = AddVertex(d);
  AddTriangle(ia, ib, ic);
  AddTriangle(ia, ic, id);
}

void CollisionMesh::Builder::AddBox(const Vector3& center, const Vector3& size) {
  const Vector3 h = size * 0.5f;
  Vector3 p[8];
  // The bits of i pick the corner's side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
  // 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    p[i] = center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  // For a positive size, each face lists its corners counter-clockwise as seen from outside, so
  // the triangle normals point outwards.
  AddQuad(p[0], p[2], p[3], p[1]);  // -z
  AddQuad(p[4], p[5], p[7], p[6]);  // +z
  AddQuad(p[0], p[4], p[6], p[2]);  // -x
  AddQuad(p[1], p[3], p[7], p[5]);  // +x
  AddQuad(p[0], p[1], p[5], p[4]);  // -y
  AddQuad(p[2], p[6], p[7], p[3]);  // +y
}

// Moves both lists out, so the builder is empty afterwards and can start another mesh.
std::shared_ptr<const CollisionMesh> CollisionMesh::Builder::Build() {
  return FromTriangles(std::move(vertices_), std::move(indices_), "built mesh");
}

std::shared_ptr<const CollisionMesh> CollisionMesh::FromTriangles(std::vector<Vector3> vertices,
                                                                  std::vector<uint32_t> indices,
                                                                  const std::string& name) {
  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  // Counts indices, not triangles: 7 indices leave 1 over, and each bad triangle adds 3.
  size_t dropped = indices.size() % 3;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
      dropped += 3;
      continue;
    }
    // Vertices are never removed, so the kept indices need no renumbering.
    kept.insert(kept.end(), {a, b, c});
  }
  if (dropped > 0) {
    Log::Error("Collision " + name + ": dropped " + std::to_string(dropped) + " of " +
               std::to_string(indices.size()) +
               " triangle indices that name no vertex or make no whole triangle");
  }
  return std::make_shared<CollisionMesh>(std::move(vertices), std::move(kept));
}

CollisionMesh::CollisionMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

CollisionMesh::~CollisionMesh() = default;

btBvhTriangleMeshShape* CollisionMesh::BulletShape() const {
  if (bulletShape_ || TriangleCount() == 0) return bulletShape_.get();
  // Bullet reads the lists in place (it never writes them); they live as long as this mesh.
  static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertex positions are read as packed floats");
  // The Bullet shape keeps a pointer to this array, so both are members; bulletArray_ is declared
  // first and therefore destroyed last.
  bulletArray_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(TriangleCount()), reinterpret_cast<int*>(const_cast<uint32_t*>(indices_.data())),
      static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(vertices_.size()),
      const_cast<btScalar*>(&vertices_[0].x), static_cast<int>(sizeof(Vector3)));
  bulletShape_ = std::make_unique<btBvhTriangleMeshShape>(bulletArray_.get(), true);
  return bulletShape_.get();
}

}  // namespace engine
