// A capsule collider: two half spheres joined by a cylinder along one local axis.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
  ENGINE_TYPE(CapsuleCollider, Collider)

 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // Total length along the axis, caps included; never shorter than the diameter in effect.
  float Height() const { return height_; }
  void SetHeight(float height);
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

  static void Reflect(TypeBuilder<CapsuleCollider>& t);

 private:
  physics_detail::ShapeHandle CreateShape(const Vector3& scale) const override;

  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace engine
