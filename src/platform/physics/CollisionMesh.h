// Triangle data for static mesh colliders, built in code (or from a render mesh's vertex and index
// lists). Immutable once built and shared by every collider that uses it.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class CollisionMesh {
 public:
  // Collects triangles; indices are three per triangle, into the vertices added so far.
  class Builder {
   public:
    // Returns the index of the new vertex.
    uint32_t AddVertex(const Vector3& position);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    // The six faces of an axis-aligned box.
    void AddBox(const Vector3& center, const Vector3& size);
    std::shared_ptr<const CollisionMesh> Build();

   private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
  };

  // From plain lists, as a render mesh holds them. Triangles with an index out of range are
  // dropped with one logged error naming the mesh; the rest is kept.
  static std::shared_ptr<const CollisionMesh> FromTriangles(std::vector<Vector3> vertices,
                                                            std::vector<uint32_t> indices,
                                                            const std::string& name = "mesh");

  CollisionMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
  ~CollisionMesh();
  CollisionMesh(const CollisionMesh&) = delete;
  CollisionMesh& operator=(const CollisionMesh&) = delete;

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  size_t TriangleCount() const { return indices_.size() / 3; }

  // The unscaled Bullet mesh with its bounding-volume tree, built on first use and shared by every
  // collider of this mesh. Null for a mesh without triangles. Physics scene only.
  btBvhTriangleMeshShape* BulletShape() const;

 private:
  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
  mutable std::unique_ptr<btTriangleIndexVertexArray> bulletArray_;
  mutable std::unique_ptr<btBvhTriangleMeshShape> bulletShape_;
};

}  // namespace engine
