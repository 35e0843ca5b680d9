// A sphere collider. A non-uniform scale makes it no ellipsoid: the largest axis scale sizes it.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  ENGINE_TYPE(SphereCollider, Collider)

 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  static void Reflect(TypeBuilder<SphereCollider>& t);

 private:
  physics_detail::ShapeHandle CreateShape(const Vector3& scale) const override;

  float radius_ = 0.5f;
};

}  // namespace engine
