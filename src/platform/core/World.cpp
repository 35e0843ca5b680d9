// The world: object slots, activation, the frame loop, routines, delayed calls and destruction.
#include "platform/core/World.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

World* World::current_ = nullptr;
uint32_t World::nextSerial_ = 1;

struct World::RoutineEntry {
  uint64_t id = 0;
  Ref<Behaviour> owner;
  std::coroutine_handle<> handle;
  RoutineWait wait;
  bool running = false;
  bool stopped = false;
  bool dead = false;
};

struct World::DelayedCall {
  Ref<Behaviour> owner;
  const Behaviour* ownerAddress = nullptr;
  std::string operation;
  const OperationInfo* op = nullptr;
  double due = 0;
  float repeat = -1;
  bool dead = false;
};

namespace detail {

Object* ResolveObject(uint32_t worldSerial, ObjectId id) {
  World* w = World::CurrentOrNull();
  if (!w || w->Serial() != worldSerial) return nullptr;
  return w->Lookup(id);
}

void PromiseBase::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("A routine stopped on an exception");
  }
}

double ScaledNow() { return World::Current().GetTime().time; }
double RealNow() { return World::Current().GetTime().realtimeSinceStartup; }
uint64_t FrameNow() { return World::Current().GetTime().frameCount; }

}  // namespace detail

bool IsRoutineRunning(RoutineHandle handle) {
  World* w = World::CurrentOrNull();
  return w && w->IsRoutineRunning(handle);
}

namespace {
std::vector<void (*)(World&)>& DefaultSystems() {
  static std::vector<void (*)(World&)> factories;
  return factories;
}
}  // namespace

void World::AddDefaultSystem(void (*factory)(World&)) {
  auto& f = DefaultSystems();
  if (std::find(f.begin(), f.end(), factory) == f.end()) f.push_back(factory);
}

World::World() : serial_(nextSerial_++) {
  slots_.push_back({});  // index 0 stays "no object"
  current_ = this;
  keptScene_ = CreateScene("DontDestroyOnLoad", -1);
  for (auto factory : DefaultSystems()) factory(*this);
}

World::~World() {
  // Tear down without lifecycle hooks: routines first (their frames may hold handles), then objects.
  for (auto& r : routines_) {
    if (!r->dead && r->handle) r->handle.destroy();
  }
  routines_.clear();
  World* previous = current_;
  current_ = this;
  // Each game object owns its components only; every object is freed once here.
  for (GameObject* g : objects_) delete g;
  objects_.clear();
  for (Slot& s : slots_) s.object = nullptr;
  systems_.clear();
  current_ = previous == this ? nullptr : previous;
}

World& World::Current() {
  assert(current_ && "no world exists");
  return *current_;
}
World* World::CurrentOrNull() { return current_; }

void World::Register(Object& o) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = &o;
  o.id_ = {index, slots_[index].generation};
  o.worldSerial_ = serial_;
}

void World::Unregister(Object& o) {
  if (o.id_.index == 0 || o.id_.index >= slots_.size()) return;
  Slot& s = slots_[o.id_.index];
  if (s.object != &o) return;
  s.object = nullptr;
  ++s.generation;
  freeSlots_.push_back(o.id_.index);
}

size_t World::ObjectCount() const { return liveObjects_; }

// --- objects ------------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto* g = new GameObject();
  g->name_ = std::move(name);
  Register(*g);
  auto t = std::make_unique<Transform>();
  t->owner_ = g;
  g->transform_ = t.get();
  Register(*t);
  g->components_.push_back(std::move(t));
  if (activeScene_ == 0) activeScene_ = CreateScene("Untitled", -1);
  g->scene_ = activeScene_;
  if (parent) g->transform_->AttachTo(parent);
  g->activeInHierarchy_ = g->activeSelf_ && (!parent || parent->GetGameObject().ActiveInHierarchy());
  objects_.push_back(g);
  ++liveObjects_;
  if (batchDepth_ > 0) batchObjects_.push_back(Ref<GameObject>(g));
  return g;
}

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
  if (ref && b->enabled_ && b->GetGameObject().ActiveInHierarchy()) EnableBehaviour(*b);
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  assert(batchDepth_ > 0);
  if (--batchDepth_ > 0) return;
  // Awake and OnEnable for the whole batch in creation order; hooks may create more objects
  // (delivered at once, since the batch is closed) or destroy some (skipped here).
  std::vector<Ref<GameObject>> objects;
  objects.swap(batchObjects_);
  std::vector<Ref<Component>> extra;
  extra.swap(batchComponents_);
  std::vector<Ref<Behaviour>> order;
  // Scene loads put thousands of behaviours in one batch: a linear search per extra is too slow.
  std::unordered_set<const Behaviour*> listed;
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
    if (!b || b->IsBeingDestroyed() || !b->GetGameObject().ActiveInHierarchy()) continue;
    if (!b->awoken_) AwakeBehaviour(*b);
    b = ref.Get();
    if (b && b->enabled_ && b->GetGameObject().ActiveInHierarchy()) EnableBehaviour(*b);
  }
}

void World::AwakeBehaviour(Behaviour& b) {
  if (b.awoken_) return;
  b.awoken_ = true;
  b.Awake();
}

void World::EnableBehaviour(Behaviour& b) {
  if (b.live_) return;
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
    updateList_[static_cast<size_t>(b.updateSlot_)] = nullptr;
    ++updateNulls_;
  }
  b.updateSlot_ = -1;
  b.OnDisable();
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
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

void World::MarkHierarchyChanged(GameObject& g) {
  const Transform* parent = g.transform_->Parent();
  const bool parentActive = !parent || parent->GetGameObject().ActiveInHierarchy();
  std::vector<GameObject*> changed;
  RefreshActive(g, parentActive, changed);
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (const Ref<GameObject>& ref : refs) {
    GameObject* o = ref.Get();
    if (!o) continue;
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
  for (size_t i = 0; ref && i < g.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(g.components_[i].get());
    if (!b || b->IsBeingDestroyed()) continue;
    Ref<Behaviour> br(b);
    if (!b->awoken_) AwakeBehaviour(*b);
    if (br && b->enabled_ && g.activeInHierarchy_) EnableBehaviour(*b);
    if (!g.activeInHierarchy_) break;
  }
}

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
  destroyQueue_.push_back({Ref<Object>(object), -1});
}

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
    if (ref && b->awoken_) b->OnDestroy();
  }
  if (!ref) return;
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
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = *it;
    for (const auto& c : g->components_) {
      for (WorldSystem* s : systemOrder_) s->OnObjectDestroyed(*c);
    }
    for (WorldSystem* s : systemOrder_) s->OnObjectDestroyed(*g);
  }
  live->transform_->AttachTo(nullptr);
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = *it;
    for (const auto& c : g->components_) Unregister(*c);
    Unregister(*g);
    auto pos = std::find(objects_.begin(), objects_.end(), g);
    if (pos != objects_.end()) *pos = nullptr;
    --liveObjects_;
    g->transform_->parent_ = nullptr;
    g->transform_->children_.clear();
    delete g;
  }
}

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
    for (WorldSystem* s : systemOrder_) s->OnActiveChanged(*g, true);
  }
  EndBatch();
  return root;
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  BeginBatch();
  GameObject* root = Instantiate(original, parent);
  root->transform_->SetPositionAndRotation(position, rotation);
  EndBatch();
  return root;
}

void World::DontDestroyOnLoad(GameObject& object) {
  Transform& root = object.transform_->Root();
  root.GetGameObject().scene_ = keptScene_;
}

GameObject* World::Find(std::string_view name) const {
  for (GameObject* g : objects_) {
    if (g && !g->destroyPending_ && g->activeInHierarchy_ && g->name_ == name) return g;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (GameObject* g : objects_) {
    if (g && !g->destroyPending_ && g->activeInHierarchy_ && g->tag_ == tag) return g;
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* g : objects_) {
    if (g && !g->destroyPending_ && g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g);
  }
  return out;
}

// --- scenes -----------------------------------------------------------------------------------

int World::CreateScene(const std::string& name, int buildIndex) {
  Scene s;
  s.handle = nextSceneHandle_++;
  s.name = name;
  s.buildIndex = buildIndex;
  s.loaded = true;
  scenes_.push_back(s);
  return s.handle;
}

void World::UnloadScene(int handle) {
  if (handle == keptScene_) return;
  for (GameObject* g : objects_) {
    if (g && !g->transform_->Parent() && g->scene_ == handle) Destroy(g);
  }
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [handle](const Scene& s) { return s.handle == handle; }),
                scenes_.end());
  if (activeScene_ == handle) activeScene_ = 0;
}

const Scene* World::GetScene(int handle) const {
  for (const Scene& s : scenes_) {
    if (s.handle == handle) return &s;
  }
  return nullptr;
}

std::vector<const Scene*> World::LoadedScenes() const {
  std::vector<const Scene*> out;
  for (const Scene& s : scenes_) out.push_back(&s);
  return out;
}

// --- systems ------------------------------------------------------------------------------------

void World::AddSystem(std::type_index key, std::unique_ptr<WorldSystem> system) {
  WorldSystem* raw = system.get();
  systems_[key] = std::move(system);
  systemOrder_.push_back(raw);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](const WorldSystem* a, const WorldSystem* b) { return a->Order() < b->Order(); });
}

// --- frame loop ---------------------------------------------------------------------------------

template <class F>
void World::ForEachLiveBehaviour(F&& f) {
  const size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = updateList_[i];
    if (b && b->started_) f(*b);
  }
}

void World::RunStarts() {
  // Starts may enable more behaviours: they start in the same pass, before any Update.
  for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
    std::vector<Ref<Behaviour>> queue;
    queue.swap(startQueue_);
    for (const Ref<Behaviour>& ref : queue) {
      Behaviour* b = ref.Get();
      if (!b || b->started_ || !b->live_) continue;
      b->started_ = true;
      b->Start();
    }
  }
}

void World::Frame(float unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  time_.unscaledDeltaTime = unscaledDelta;
  time_.unscaledTime += unscaledDelta;
  time_.realtimeSinceStartup += unscaledDelta;
  const float clamped = std::min(unscaledDelta, time_.maximumDeltaTime);
  time_.deltaTime = clamped * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (WorldSystem* s : systemOrder_) s->OnFrameBegin();

  // Fixed steps of scaled time; catch-up is capped so a long frame cannot snowball.
  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime / step)));
  int steps = 0;
  const float frameDelta = time_.deltaTime;
  while (step > 0 && fixedAccumulator_ + 1e-7 >= step && steps < maxSteps) {
    time_.inFixedStep = true;
    time_.deltaTime = step;
    ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
    for (WorldSystem* s : systemOrder_) s->OnFixedStep(step);
    time_.fixedTime += step;
    fixedAccumulator_ -= step;
    ++steps;
    time_.inFixedStep = false;
  }
  time_.deltaTime = frameDelta;
  if (steps == maxSteps && fixedAccumulator_ >= step) fixedAccumulator_ = 0;

  RunStarts();
  ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
  TickRoutines();
  TickDelayedCalls();
  for (WorldSystem* s : systemOrder_) s->OnAfterUpdate();
  ForEachLiveBehaviour([](Behaviour& b) { b.LateUpdate(); });
  for (WorldSystem* s : systemOrder_) s->OnLateUpdate();

  ProcessDestroys();
  for (WorldSystem* s : systemOrder_) s->OnFrameEnd();

  if (updateNulls_ > 0) {
    size_t w = 0;
    for (Behaviour* b : updateList_) {
      if (!b) continue;
      b->updateSlot_ = static_cast<int32_t>(w);
      updateList_[w++] = b;
    }
    updateList_.resize(w);
    updateNulls_ = 0;
  }
  if (objects_.size() > liveObjects_ + 64 && objects_.size() > 2 * liveObjects_) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  }
}

void World::SendApplicationPause(bool paused) {
  std::vector<Ref<Behaviour>> live(updateList_.begin(), updateList_.end());
  for (const auto& r : live) {
    if (Behaviour* b = r.Get(); b && b->live_) b->OnApplicationPause(paused);
  }
}

void World::SendApplicationFocus(bool focused) {
  std::vector<Ref<Behaviour>> live(updateList_.begin(), updateList_.end());
  for (const auto& r : live) {
    if (Behaviour* b = r.Get(); b && b->live_) b->OnApplicationFocus(focused);
  }
}

void World::SendApplicationQuit() {
  std::vector<Ref<Behaviour>> live(updateList_.begin(), updateList_.end());
  for (const auto& r : live) {
    if (Behaviour* b = r.Get(); b && b->live_) b->OnApplicationQuit();
  }
}

// --- routines -------------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
  if (!owner.GetGameObject().ActiveInHierarchy() || owner.IsBeingDestroyed()) {
    Log::Error("Coroutine couldn't be started because the game object '" + owner.Name() + "' is inactive!");
    return {};
  }
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = Ref<Behaviour>(&owner);
  entry->handle = h;
  h.promise().wait = &entry->wait;
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  const RoutineHandle handle{e->id};
  e->running = true;
  h.resume();
  e->running = false;
  if (e->handle.done() || e->stopped) {
    e->handle.destroy();
    e->dead = true;
  }
  return handle;
}

void World::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_) {
    if (e->id != handle.id || e->dead) continue;
    e->stopped = true;
    if (!e->running) {
      e->handle.destroy();
      e->dead = true;
    }
    return;
  }
}

void World::StopRoutinesOf(const Behaviour& owner) {
  for (auto& e : routines_) {
    if (e->dead || e->owner.Get() != &owner) continue;
    e->stopped = true;
    if (!e->running) {
      e->handle.destroy();
      e->dead = true;
    }
  }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (const auto& e : routines_) {
    if (e->id == handle.id) return !e->dead;
  }
  return false;
}

size_t World::RunningRoutineCount() const {
  size_t n = 0;
  for (const auto& e : routines_) n += e->dead ? 0 : 1;
  return n;
}

void World::TickRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->dead) continue;
    if (!e->owner) {
      e->handle.destroy();
      e->dead = true;
      continue;
    }
    RoutineWait& w = e->wait;
    bool due = false;
    if (time_.frameCount > w.frame) {
      switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
          due = true;
          break;
        case RoutineWait::Kind::ScaledSeconds:
          due = time_.time + 1e-9 >= w.until;
          break;
        case RoutineWait::Kind::RealSeconds:
          due = time_.realtimeSinceStartup + 1e-9 >= w.until;
          break;
        case RoutineWait::Kind::Until:
        case RoutineWait::Kind::Operation:
          due = !w.predicate || w.predicate();
          break;
      }
    }
    // The predicate may have stopped this routine.
    if (!due || e->dead) continue;
    std::coroutine_handle<> leaf = w.suspended ? w.suspended : e->handle;
    w.kind = RoutineWait::Kind::None;
    w.predicate = nullptr;
    w.suspended = {};
    e->running = true;
    leaf.resume();
    e->running = false;
    if (e->handle.done() || e->stopped) {
      e->handle.destroy();
      e->dead = true;
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->dead; }),
                  routines_.end());
}

// --- delayed calls ------------------------------------------------------------------------------

void World::AddDelayedCall(Behaviour& owner, const std::string& operation, float delay, float repeat) {
  const OperationInfo* op = owner.Type().FindOperation(operation, ArgKind::None);
  if (!op) {
    Log::Error("Trying to Invoke method: " + owner.Type().name + "." + operation + " couldn't be called.");
    return;
  }
  auto call = std::make_unique<DelayedCall>();
  call->owner = Ref<Behaviour>(&owner);
  call->ownerAddress = &owner;
  call->operation = operation;
  call->op = op;
  call->due = time_.time + std::max(0.0f, delay);
  call->repeat = repeat;
  delayedCalls_.push_back(std::move(call));
}

void World::CancelDelayedCalls(const Behaviour& owner, const std::string* operation) {
  for (auto& c : delayedCalls_) {
    if (c->ownerAddress == &owner && (!operation || c->operation == *operation)) c->dead = true;
  }
}

bool World::HasDelayedCall(const Behaviour& owner, const std::string* operation) const {
  for (const auto& c : delayedCalls_) {
    if (!c->dead && c->owner.Get() == &owner && (!operation || c->operation == *operation)) return true;
  }
  return false;
}

void World::TickDelayedCalls() {
  const size_t n = delayedCalls_.size();
  for (size_t i = 0; i < n; ++i) {
    DelayedCall* c = delayedCalls_[i].get();
    if (c->dead) continue;
    Behaviour* b = c->owner.Get();
    if (!b) {
      c->dead = true;
      continue;
    }
    if (time_.time + 1e-9 < c->due) continue;
    if (c->repeat > 0) {
      c->due += c->repeat;
    } else {
      c->dead = true;
    }
    c->op->call(b->Type().self(b), ArgValue{});
  }
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(), [](const auto& c) { return c->dead; }),
                      delayedCalls_.end());
}

}  // namespace engine
