// Transform pose maths and hierarchy changes.
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {
namespace {
// Keeps a tree of transforms and turns local poses into world poses on demand. Setters convert a
// world value into the parent's space, store it in the local fields and call MarkDirty, which
// flags the whole subtree; LocalToWorldMatrix then rebuilds a flagged matrix on its next read,
// parents first. Rotation and LossyScale are not cached and walk the parent chain at each call.
// This counter is shared by all transforms, so a later change gets a higher stamp than an earlier
// one anywhere.
uint64_t g_changeCounter = 1;
}

void Transform::Reflect(TypeBuilder<Transform>&) {}

void Transform::MarkDirty() {
  // Subtrees already dirty still get new stamps: a mirror may have read them since.
  dirty_ = true;
  changeStamp_ = ++g_changeCounter;
  for (Transform* c : children_) c->MarkDirty();
}

const Matrix4& Transform::LocalToWorldMatrix() const {
  if (dirty_) {
    const Matrix4 local = math::TRS(localPosition_, localRotation_, localScale_);
    // Going through the parent's accessor refreshes flagged ancestors first. A clean matrix is
    // returned without looking up the chain, so code that writes the local fields or parent_
    // directly must call MarkDirty afterwards.
    world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
  // With a parent at (10,0,0), unrotated and scaled by 2, the world point (14,0,0) is stored as
  // (2,0,0).
  localPosition_ = parent_ ? Vector3(glm::inverse(parent_->LocalToWorldMatrix()) * Vector4(p, 1)) : p;
  MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

Quaternion Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetRotation(q);
  SetPosition(p);
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion r = math::Euler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  const Vector3 d = worldPoint - Position();
  if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(LocalToWorldMatrix() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(world, 1));
}

// Changes the links only: no cycle check, no dirty mark, no notice to the world. Callers must see
// to those themselves, as SetParent does.
void Transform::AttachTo(Transform* parent) {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("Cannot parent \"" + Name() + "\" under its own descendant");
    return;
  }
  GameObject& g = GetGameObject();
  // Read before the links change; an object that becomes a root needs a scene of its own, since
  // UnloadScene goes by the scene_ of roots.
  const int oldScene = g.SceneHandle();
  const Vector3 p = Position();
  const Quaternion r = Rotation();
  const Vector3 s = LossyScale();
  AttachTo(parent);
  if (!parent_) g.scene_ = oldScene;
  if (worldPositionStays) {
    localPosition_ = parent_ ? Vector3(glm::inverse(parent_->LocalToWorldMatrix()) * Vector4(p, 1)) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
    const Vector3 ps = parent_ ? parent_->LossyScale() : Vector3(1);
    // A world scale of 6 under a parent scale of 2 becomes 3; on an axis where the parent is 0 it
    // stays 6, which avoids a division by zero.
    localScale_ = Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
  }
  MarkDirty();
  World::Current().MarkHierarchyChanged(g);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

size_t Transform::SiblingCount() const {
  if (parent_) return parent_->children_.size();
  return 1;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the index is the final position: in A, B, C, D moving A to 2
  // gives B, C, A, D, and 9 puts it last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

// The first child of a name wins, with no return to a later one of the same name if the rest of
// the path fails. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : current->children_) {
      if (c->Name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// Each SetParent call removes the child from children_, so the loop drains the list from the back.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine

BC_REGISTER_ENUM(engine::Space, {{"World", engine::Space::World}, {"Self", engine::Space::Self}})
