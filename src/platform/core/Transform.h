// Placement of a scene object: local position, rotation and scale under a parent, world pose derived.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
  ENGINE_TYPE(Transform, Component)

 public:
  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);

  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 EulerAngles() const { return math::ToEuler(Rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
  Vector3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  // World scale as seen along the object's own axes (exact without skew).
  Vector3 LossyScale() const;

  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& up = math::Up());

  Vector3 Forward() const { return Rotation() * math::Forward(); }
  Vector3 Right() const { return Rotation() * math::Right(); }
  Vector3 Up() const { return Rotation() * math::Up(); }
  void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f)); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }
  const Matrix4& LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

  // Hierarchy. With worldPositionStays the object keeps its world placement, otherwise its local one.
  Transform* Parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;
  // A descendant by slash-separated path of names ("Panel/Button"); null when absent.
  Transform* Find(std::string_view path) const;
  void DetachChildren();

  // Bumped whenever the world pose of this transform changes (its own or an ancestor's); systems
  // that mirror transforms (physics) compare it with the stamp they last saw.
  uint64_t ChangeStamp() const { return changeStamp_; }

  static void Reflect(TypeBuilder<Transform>& t);

 private:
  friend class World;
  friend class GameObject;
  size_t SiblingCount() const;
  void MarkDirty();
  void AttachTo(Transform* parent);
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4 world_{1.0f};
  mutable bool dirty_ = true;
  uint64_t changeStamp_ = 1;
};

}  // namespace engine
