// Instantiate: copies of a template tree, references inside it remapped to the copies.
#include "platform/core/World.h"

namespace engine {

// Copies a template tree in two passes inside one batch. CopyTree first builds the objects and
// components, depth first, noting each original and its copy in ctx.map and pairs; Instantiate
// then copies the reflected fields, using that map to redirect references within the tree.
// Activity is settled last, so systems hear of the active copies before EndBatch can deliver Awake
// and OnEnable.
GameObject* World::CopyTree(const GameObject& original, Transform* parent, CopyContext& ctx,
                            std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  GameObject* copy = CreateGameObject(original.name_, nullptr);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  copy->activeInHierarchy_ = false;  // settled once the whole tree exists
  const Transform& ot = *original.transform_;
  Transform& ct = *copy->transform_;
  ct.localPosition_ = ot.localPosition_;
  ct.localRotation_ = ot.localRotation_;
  ct.localScale_ = ot.localScale_;
  // AttachTo rather than SetParent skips the world-pose conversion, so the copied local pose holds
  // under the new parent; Instantiate marks the tree dirty later.
  if (parent) ct.AttachTo(parent);
  ctx.map[&original] = copy;
  ctx.map[&ot] = &ct;
  pairs.emplace_back(&original, copy);
  for (const auto& c : original.components_) {
    if (c.get() == original.transform_ || c->IsBeingDestroyed()) continue;
    Component* cc = copy->AddComponentOfType(c->Type());
    if (cc) ctx.map[c.get()] = cc;
  }
  for (const Transform* child : ot.Children()) CopyTree(child->GetGameObject(), &ct, ctx, pairs);
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  BeginBatch();
  CopyContext ctx;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  GameObject* root = CopyTree(original, parent, ctx, pairs);
  root->name_ = original.name_ + "(Clone)";
  if (!parent) root->scene_ = activeScene_;
  // Fields after every copy exists, so references inside the tree can be remapped.
  for (const auto& [from, to] : pairs) {
    for (const auto& c : from->components_) {
      auto it = ctx.map.find(c.get());
      if (it == ctx.map.end() || c.get() == from->transform_) continue;
      auto* target = static_cast<Component*>(it->second);
      // Walks from the concrete type up through its bases; self gives the address that each type's
      // own fields are copied from and to.
      for (const TypeInfo* t = &c->Type(); t; t = t->base) {
        void* src = t->self ? t->self(c.get()) : nullptr;
        void* dst = t->self ? t->self(target) : nullptr;
        if (!src || !dst) continue;
        for (const FieldInfo& f : t->fields) f.copy(src, dst, ctx);
      }
    }
  }
  root->transform_->MarkDirty();
  std::vector<GameObject*> changed;
  const bool parentActive = !parent || parent->GetGameObject().ActiveInHierarchy();
  RefreshActive(*root, parentActive, changed);
  for (GameObject* g : changed) {
    // The flag is always true, since every copy began with activeInHierarchy_ false.
    for (WorldSystem* s : systemOrder_) s->OnActiveChanged(*g, true);
  }
  EndBatch();
  return root;
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  // The outer batch holds Awake and OnEnable back until the pose is set. Position and rotation are
  // in world space even under a parent.
  BeginBatch();
  GameObject* root = Instantiate(original, parent);
  root->transform_->SetPositionAndRotation(position, rotation);
  EndBatch();
  return root;
}

}  // namespace engine
