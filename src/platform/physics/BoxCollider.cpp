// Box collider shape.
#include "platform/physics/BoxCollider.h"

#include "platform/core/Registrar.h"
#include "platform/physics/PhysicsScene.h"

#include <algorithm>

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

physics_detail::ShapeHandle BoxCollider::CreateShape(const Vector3& scale) const {
  // A flat box (a floor plate of size 0 in y) still needs some thickness for Bullet.
  const Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
  auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
  // Bullet's margin sits inside the box; keep it small against small boxes so corners stay sharp.
  box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return {std::move(box), nullptr};
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size_); }

}  // namespace engine

BC_REGISTER(engine::BoxCollider)
