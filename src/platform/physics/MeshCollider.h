// A static triangle-mesh collider (floors, counters, walls). Its triangles come from code
// (SetMesh) or from scene data ("vertices" and "triangles" lists).
#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

#include <memory>
#include <vector>

namespace engine {

// Moving bodies cannot carry a triangle mesh: under a Rigidbody it still only follows its
// transform (and reports that body as its own), without pushing anything. Its triangles are
// two-sided for rays; a trigger mesh reports what touches its surface, not what lies inside.
class MeshCollider final : public Collider {
  ENGINE_TYPE(MeshCollider, Collider)

 public:
  // The mesh in use: the one set by code, else one built from the scene-data lists; may be null.
  std::shared_ptr<const CollisionMesh> Mesh() const;
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);

  static void Reflect(TypeBuilder<MeshCollider>& t);

 private:
  physics_detail::ShapeHandle CreateShape(const Vector3& scale) const override;
  bool CanJoinBody() const override { return false; }

  std::shared_ptr<const CollisionMesh> mesh_;
  // Scene data: positions and three indices per triangle, turned into a mesh on first use.
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  mutable std::shared_ptr<const CollisionMesh> fromData_;
};

}  // namespace engine
