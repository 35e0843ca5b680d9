// Capsule collider shape.
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Registrar.h"
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns a radius, a height and an axis into a Bullet capsule at the object's scale. The setters
// report a change through ShapeChanged when the value really differs, and CreateShape reads the
// stored fields.
void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  if (direction_ == direction) return;
  direction_ = direction;
  ShapeChanged();
}

physics_detail::ShapeHandle CapsuleCollider::CreateShape(const Vector3& scale) const {
  const Vector3 s = glm::abs(scale);
  // Keeps a direction outside the enum from indexing past the scale's three components.
  const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
  const float along = s[axis];
  // The cross-section must stay round, so the larger of the two other scales wins: along Y, scale
  // (2, 1, 3) gives 3.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // Radius 0.5 and height 2 at scale 1 leave a straight part of 1; height 0.5 leaves 0, a sphere.
  const float radius = std::max(std::abs(radius_) * across, 1e-4f);
  // Bullet's height is the straight part between the two half spheres.
  const float straight = std::max(std::abs(height_) * along - 2 * radius, 0.0f);
  std::unique_ptr<btCollisionShape> shape;
  switch (axis) {
    case 0:
      shape = std::make_unique<btCapsuleShapeX>(radius, straight);
      break;
    case 2:
      shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
      break;
    default:
      shape = std::make_unique<btCapsuleShape>(radius, straight);
      break;
  }
  return {std::move(shape), nullptr};
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine

BC_REGISTER(engine::CapsuleCollider)
