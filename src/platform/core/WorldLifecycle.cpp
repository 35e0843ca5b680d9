// Object lifecycle: creation, creation batches, Awake / OnEnable / OnDisable as objects and
// behaviours change state, and destruction (deferred, delayed or immediate) with OnDestroy.
#include "platform/core/World.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

// --- objects ------------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  // The order here matters: the transform exists and is registered before AttachTo and the
  // activity test use it, and it goes in as the first entry of components_. The raw pointer g
  // stays the owner's handle until FreeGameObject deletes it.
  auto* g = new GameObject();
  g->name_ = std::move(name);
  g->creationOrder_ = ++createdObjects_;
  Register(*g);
  auto t = std::make_unique<Transform>();
  t->owner_ = g;
  g->transform_ = t.get();
  Register(*t);
  g->components_.push_back(std::move(t));
  // Scene 0 means no scene is active yet, so the first object created without one brings an
  // "Untitled" scene into being.
  if (activeScene_ == 0) activeScene_ = CreateScene("Untitled", -1);
  g->scene_ = activeScene_;
  if (parent) g->transform_->AttachTo(parent);
  g->activeInHierarchy_ = g->activeSelf_ && (!parent || parent->GetGameObject().ActiveInHierarchy());
  objects_.push_back(g);
  ++liveObjects_;
  // The object is queued even though it has no behaviour yet: EndBatch looks through its
  // components later and finds those added in the meantime.
  if (batchDepth_ > 0) batchObjects_.push_back(Ref<GameObject>(g));
  return g;
}

// Outside a batch, Awake and OnEnable run inside this call. Under an inactive object nothing runs
// now; Activate delivers both hooks later.
void World::OnComponentAdded(Component& c) {
  Register(c);
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  if (batchDepth_ > 0) {
    batchComponents_.push_back(Ref<Component>(&c));
    return;
  }
  if (!c.GetGameObject().ActiveInHierarchy()) return;
  Ref<Behaviour> ref(b);
  AwakeBehaviour(*b);
  // Awake may destroy the behaviour, disable it or deactivate its object, so all three are tested
  // again before OnEnable.
  if (ref && b->enabled_ && b->GetGameObject().ActiveInHierarchy()) EnableBehaviour(*b);
}

// Batches nest: only the EndBatch that brings the depth back to 0 delivers the hooks.
void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  assert(batchDepth_ > 0);
  if (--batchDepth_ > 0) return;
  // Awake and OnEnable for the whole batch in creation order; hooks may create more objects
  // (delivered at once, since the batch is closed) or destroy some (skipped here).
  std::vector<Ref<GameObject>> objects;
  // Swapping the lists out leaves the members empty, so a batch opened by a hook below collects
  // into fresh lists and cannot disturb these loops.
  objects.swap(batchObjects_);
  std::vector<Ref<Component>> extra;
  extra.swap(batchComponents_);
  std::vector<Ref<Behaviour>> order;
  // Scene loads put thousands of behaviours in one batch: a linear search per extra is too slow.
  std::unordered_set<const Behaviour*> listed;
  // Queued objects come first, then components added to objects outside the batch. If a batch
  // creates A with a1, adds x1 to an older X, then creates B with b1, the order is a1, b1, x1. a1
  // and b1 also sit in the extra list, and the set drops those repeats. No hook runs while the
  // list is built, so its raw pointers stay valid.
  for (const Ref<GameObject>& ref : objects) {
    GameObject* g = ref.Get();
    if (!g) continue;
    for (const auto& c : g->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && listed.insert(b).second) order.emplace_back(b);
    }
  }
  for (const Ref<Component>& ref : extra) {
    if (auto* b = dynamic_cast<Behaviour*>(ref.Get()); b && listed.insert(b).second) order.emplace_back(b);
  }
  for (const Ref<Behaviour>& ref : order) {
    Behaviour* b = ref.Get();
    // A behaviour skipped because its object is inactive keeps awoken_ false, so a later Activate
    // still wakes it.
    if (!b || b->IsBeingDestroyed() || !b->GetGameObject().ActiveInHierarchy()) continue;
    if (!b->awoken_) AwakeBehaviour(*b);
    // Resolve the reference again, since Awake may have freed the behaviour.
    b = ref.Get();
    if (b && b->enabled_ && b->GetGameObject().ActiveInHierarchy()) EnableBehaviour(*b);
  }
}

void World::AwakeBehaviour(Behaviour& b) {
  if (b.awoken_) return;
  // Set before the call, so that code in Awake which leads back here does not run it a second
  // time.
  b.awoken_ = true;
  b.Awake();
}

void World::EnableBehaviour(Behaviour& b) {
  if (b.live_) return;
  // State, slot and start queue are complete before OnEnable runs, so a hook that disables its own
  // behaviour finds a valid slot to clear. live_ also keeps OnEnable and OnDisable strictly
  // alternating.
  b.live_ = true;
  b.updateSlot_ = static_cast<int32_t>(updateList_.size());
  updateList_.push_back(&b);
  if (!b.started_) startQueue_.emplace_back(&b);
  b.OnEnable();
}

void World::DisableBehaviour(Behaviour& b) {
  if (!b.live_) return;
  b.live_ = false;
  if (b.updateSlot_ >= 0 && static_cast<size_t>(b.updateSlot_) < updateList_.size() &&
      updateList_[static_cast<size_t>(b.updateSlot_)] == &b) {
    // The slot is emptied rather than erased: erasing would shift later entries and make their
    // updateSlot_ wrong. updateNulls_ counts the holes.
    updateList_[static_cast<size_t>(b.updateSlot_)] = nullptr;
    ++updateNulls_;
  }
  b.updateSlot_ = -1;
  b.OnDisable();
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  // The flag is stored even when no hook can run now; Activate and EndBatch read it when the
  // object becomes active.
  if (!b.GetGameObject().ActiveInHierarchy() || b.IsBeingDestroyed()) return;
  if (batchDepth_ > 0 && !b.awoken_) return;  // the batch end delivers it
  if (enabled) {
    Ref<Behaviour> ref(&b);
    AwakeBehaviour(b);
    if (ref && b.enabled_) EnableBehaviour(b);
  } else {
    DisableBehaviour(b);
  }
}

// Only updates flags and lists the objects that flipped, parents before children. No hook runs
// during the walk, so the hierarchy cannot change under the recursion.
void World::RefreshActive(GameObject& g, bool parentActive, std::vector<GameObject*>& changed) {
  const bool now = parentActive && g.activeSelf_;
  if (now != g.activeInHierarchy_) {
    g.activeInHierarchy_ = now;
    changed.push_back(&g);
  }
  for (Transform* c : g.transform_->Children()) RefreshActive(c->GetGameObject(), now, changed);
}

void World::SetObjectActive(GameObject& g, bool active) {
  if (g.activeSelf_ == active) return;
  g.activeSelf_ = active;
  MarkHierarchyChanged(g);
}

// Works in two passes: first every flag in the subtree is brought up to date, then hooks run. A
// hook therefore sees the final state of the whole subtree, not a half-updated one.
void World::MarkHierarchyChanged(GameObject& g) {
  const Transform* parent = g.transform_->Parent();
  const bool parentActive = !parent || parent->GetGameObject().ActiveInHierarchy();
  std::vector<GameObject*> changed;
  RefreshActive(g, parentActive, changed);
  // Hooks of one object may free another in the list, so the raw pointers become references before
  // the first hook runs.
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (const Ref<GameObject>& ref : refs) {
    GameObject* o = ref.Get();
    if (!o) continue;
    // Reads the present flag, not the one recorded by the walk, because an earlier hook may have
    // flipped it again. In a batch only activation waits for EndBatch; deactivation runs at once.
    if (o->activeInHierarchy_) {
      if (batchDepth_ > 0) {
        batchObjects_.push_back(ref);
      } else {
        Activate(*o);
      }
    } else {
      Deactivate(*o);
    }
    if ((o = ref.Get())) {
      for (WorldSystem* s : systemOrder_) s->OnActiveChanged(*o, o->activeInHierarchy_);
    }
  }
}

void World::Activate(GameObject& g) {
  Ref<GameObject> ref(&g);
  // An index and a fresh size on each turn, because hooks may add or remove components and so
  // invalidate iterators.
  for (size_t i = 0; ref && i < g.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(g.components_[i].get());
    if (!b || b->IsBeingDestroyed()) continue;
    Ref<Behaviour> br(b);
    if (!b->awoken_) AwakeBehaviour(*b);
    if (br && b->enabled_ && g.activeInHierarchy_) EnableBehaviour(*b);
    if (!g.activeInHierarchy_) break;
  }
}

// enabled_ is left alone, so a later Activate brings back just the behaviours that were enabled.
// Routines are stopped even for a behaviour that is not live.
void World::Deactivate(GameObject& g) {
  Ref<GameObject> ref(&g);
  for (size_t i = 0; ref && i < g.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(g.components_[i].get());
    if (!b) continue;
    StopRoutinesOf(*b);
    DisableBehaviour(*b);
  }
}

void World::Destroy(Object* object, float delay) {
  if (!object || object->destroyPending_) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying a Transform is not allowed; destroy its game object");
    return;
  }
  // A delayed object is not marked as pending: it goes on working, and a plain Destroy can still
  // overtake the delay. At time 10 with a delay of 2.5 it falls due at 12.5.
  if (delay > 0) {
    destroyQueue_.push_back({Ref<Object>(object), time_.time + delay});
    return;
  }
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    // The whole subtree reads as "being destroyed" from now on.
    std::vector<GameObject*> stack{g};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->destroyPending_ = true;
      for (const auto& c : o->components_) c->destroyPending_ = true;
      for (Transform* t : o->transform_->Children()) stack.push_back(&t->GetGameObject());
    }
  } else {
    object->destroyPending_ = true;
  }
  // Only the root is queued, since FreeGameObject gathers the subtree itself. A due time of -1
  // means the next ProcessDestroys.
  destroyQueue_.push_back({Ref<Object>(object), -1});
}

// Runs the hooks and frees within this call, even if the object is already queued; the queue's
// reference then resolves to null and is skipped.
void World::DestroyImmediate(Object* object) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying a Transform is not allowed; destroy its game object");
    return;
  }
  FreeObject(*object);
}

void World::ProcessDestroys() {
  // OnDestroy hooks may destroy more: keep going until nothing due is left (bounded).
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (PendingDestroy& p : destroyQueue_) {
      if (p.due < 0 || p.due <= time_.time) {
        due.push_back(p);
      } else {
        later.push_back(p);
      }
    }
    // The queue is replaced before anything is freed, so destroys requested by hooks land in it
    // without disturbing the loop and are taken in the next round. What is left after 16 rounds
    // waits for the next call.
    destroyQueue_.swap(later);
    if (due.empty()) break;
    for (PendingDestroy& p : due) {
      if (Object* o = p.target.Get()) FreeObject(*o);
    }
  }
}

void World::FreeObject(Object& o) {
  if (auto* g = dynamic_cast<GameObject*>(&o)) {
    FreeGameObject(*g);
  } else if (auto* c = dynamic_cast<Component*>(&o)) {
    FreeComponent(*c);
  }
}

void World::FreeComponent(Component& c) {
  if (dynamic_cast<Transform*>(&c)) return;
  Ref<Component> ref(&c);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    StopRoutinesOf(*b);
    CancelDelayedCalls(*b, nullptr);
    DisableBehaviour(*b);
    // OnDestroy is paired with Awake: a behaviour that never woke gets neither.
    if (ref && b->awoken_) b->OnDestroy();
  }
  if (!ref) return;
  // Systems are told while the component is still registered and whole; erasing its owning pointer
  // below frees it.
  for (WorldSystem* s : systemOrder_) s->OnObjectDestroyed(c);
  Unregister(c);
  GameObject& g = c.GetGameObject();
  auto& list = g.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      list.erase(it);  // frees the component
      break;
    }
  }
}

void World::FreeGameObject(GameObject& root) {
  // Collect the subtree, parents first.
  std::vector<GameObject*> tree;
  tree.push_back(&root);
  for (size_t i = 0; i < tree.size(); ++i) {
    for (Transform* t : tree[i]->transform_->Children()) tree.push_back(&t->GetGameObject());
  }
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  // Marks again because DestroyImmediate comes here without marking, and children may have been
  // attached since Destroy marked the tree.
  for (GameObject* g : tree) {
    g->destroyPending_ = true;
    for (const auto& c : g->components_) c->destroyPending_ = true;
  }
  // Hooks: OnDisable for what was live, OnDestroy for what was awake.
  for (const Ref<GameObject>& ref : refs) {
    GameObject* g = ref.Get();
    if (!g) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
      if (!b) continue;
      StopRoutinesOf(*b);
      CancelDelayedCalls(*b, nullptr);
      DisableBehaviour(*b);
      if (b->awoken_) b->OnDestroy();
    }
  }
  GameObject* live = refs.front().Get();
  if (!live) return;
  // Gather again: hooks may have re-parented or destroyed parts of the tree meanwhile.
  tree.clear();
  tree.push_back(live);
  for (size_t i = 0; i < tree.size(); ++i) {
    for (Transform* t : tree[i]->transform_->Children()) tree.push_back(&t->GetGameObject());
  }
  // Reverse order reaches children before their parents. Systems hear about the whole tree before
  // any of it is deleted, so they can still follow links between its objects.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = *it;
    for (const auto& c : g->components_) {
      for (WorldSystem* s : systemOrder_) s->OnObjectDestroyed(*c);
    }
    for (WorldSystem* s : systemOrder_) s->OnObjectDestroyed(*g);
  }
  // Takes the root out of a surviving parent's child list, which would otherwise point to a
  // deleted transform.
  live->transform_->AttachTo(nullptr);
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = *it;
    for (const auto& c : g->components_) Unregister(*c);
    Unregister(*g);
    auto pos = std::find(objects_.begin(), objects_.end(), g);
    // The entry is nulled instead of erased, so the positions of other objects do not move.
    if (pos != objects_.end()) *pos = nullptr;
    --liveObjects_;
    // The children are already deleted at this point, so the links are cut before the transform
    // itself is destroyed.
    g->transform_->parent_ = nullptr;
    g->transform_->children_.clear();
    delete g;
  }
}

}  // namespace engine
