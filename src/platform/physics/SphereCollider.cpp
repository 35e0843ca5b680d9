// Sphere collider shape.
#include "platform/physics/SphereCollider.h"

#include "platform/core/Registrar.h"
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns the radius and a scale into a Bullet sphere, and calls ShapeChanged() only when the radius
// really differs.
void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

physics_detail::ShapeHandle SphereCollider::CreateShape(const Vector3& scale) const {
  const Vector3 s = glm::abs(scale);
  // Radius 0.5 at scale (1, -3, 2) gives 1.5. The lower bound keeps a zero radius or scale from
  // making a sphere of no size.
  const float radius = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-4f);
  return {std::make_unique<btSphereShape>(radius), nullptr};
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius_); }

}  // namespace engine

BC_REGISTER(engine::SphereCollider)
