// Mesh collider: the mesh it uses and its scaled Bullet shape.
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/physics/PhysicsScene.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace engine {

// Supplies a triangle mesh and wraps its shared tree in a shape with this collider's scale. A mesh
// set by code comes first; otherwise the scene-data lists are converted once and kept in
// fromData_.
std::shared_ptr<const CollisionMesh> MeshCollider::Mesh() const {
  if (mesh_) return mesh_;
  if (!fromData_ && !vertices_.empty()) {
    std::vector<uint32_t> indices;
    indices.reserve(triangles_.size());
    // A negative index would wrap on conversion; UINT32_MAX is out of range, so FromTriangles
    // drops that triangle.
    for (int i : triangles_) indices.push_back(i < 0 ? UINT32_MAX : static_cast<uint32_t>(i));
    fromData_ = CollisionMesh::FromTriangles(vertices_, std::move(indices), "mesh of \"" + Name() + "\"");
  }
  return fromData_;
}

// Passing null goes back to the scene-data lists.
void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  if (mesh_ == mesh) return;
  mesh_ = std::move(mesh);
  ShapeChanged();
}

physics_detail::ShapeHandle MeshCollider::CreateShape(const Vector3& scale) const {
  // The returned handle holds this pointer too, because the scaled shape merely points into the
  // mesh's tree.
  std::shared_ptr<const CollisionMesh> mesh = Mesh();
  btBvhTriangleMeshShape* tree = mesh ? mesh->BulletShape() : nullptr;
  // Without triangles the collider still gets a valid shape, one that touches nothing.
  if (!tree) return {std::make_unique<btEmptyShape>(), nullptr};
  // The shared tree stays unscaled; mirroring (a negative scale) is kept.
  return {std::make_unique<btScaledBvhTriangleMeshShape>(tree, physics_detail::ToBt(scale)), mesh};
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Field("vertices", &MeshCollider::vertices_).Field("triangles", &MeshCollider::triangles_);
}

}  // namespace engine

BC_REGISTER(engine::MeshCollider)
