// A box collider: a box of `size` around the centre, in the object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  ENGINE_TYPE(BoxCollider, Collider)

 public:
  // Full edge lengths in local units (before the transform's scale).
  Vector3 Size() const { return size_; }
  void SetSize(const Vector3& size);

  static void Reflect(TypeBuilder<BoxCollider>& t);

 private:
  physics_detail::ShapeHandle CreateShape(const Vector3& scale) const override;

  Vector3 size_{1, 1, 1};
};

}  // namespace engine
