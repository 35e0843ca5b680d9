// The world: the current world, object slots, searches, scenes, systems and the frame loop.
// Creation, activation and destruction are in WorldLifecycle.cpp, copies in WorldInstantiate.cpp.
#include "platform/core/World.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Runs a world from construction to teardown. The constructor makes its services current, through
// which Current and the free functions find it, and lets the registered factories add systems.
// Frame then drives everything in order: clock, fixed steps, Start, Update, routines, delayed
// calls, LateUpdate, and last the destroys and list compaction. Removed entries leave nulls in
// objects_ and updateList_ until then, so loops over them test for null. Each world takes the next
// serial, which lets ResolveObject turn down handles made by another world.
uint32_t World::nextSerial_ = 1;

namespace detail {

Object* ResolveObject(uint32_t worldSerial, ObjectId id) {
  World* w = World::CurrentOrNull();
  if (!w || w->Serial() != worldSerial) return nullptr;
  return w->Lookup(id);
}

// Rethrows the exception in flight to learn its type. Swallowing it here ends this routine only,
// rather than letting it reach whoever resumed it.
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
  // Built on first use, so modules may register from static initialisers whatever order the
  // translation units start in.
  static std::vector<void (*)(World&)> factories;
  return factories;
}
}  // namespace

void World::AddDefaultSystem(void (*factory)(World&)) {
  auto& f = DefaultSystems();
  if (std::find(f.begin(), f.end(), factory) == f.end()) f.push_back(factory);
}

World::World() : serial_(nextSerial_++) {
  Services::SetCurrent(&services_);
  keptScene_ = CreateScene("DontDestroyOnLoad", -1);
  for (auto factory : DefaultSystems()) factory(*this);
}

World::~World() {
  // Tear down without lifecycle hooks: routines first (their frames may hold handles), then objects.
  routines_.DestroyAll();
  // Destructors run below may look up the current services, so this world's are put in place
  // meanwhile. If they were current already, none are afterwards, because they are about to be
  // destroyed.
  Services* previous = Services::SetCurrent(&services_);
  // Each game object owns its components only; every object is freed once here.
  for (GameObject* g : objects_) delete g;
  objects_.clear();
  slots_.ClearValues();
  systems_.clear();
  Services::SetCurrent(previous == &services_ ? nullptr : previous);
}

World& World::Current() {
  World* w = Services::Current().GetWorld();
  assert(w && "no world exists");
  return *w;
}
World* World::CurrentOrNull() { return Services::Current().GetWorld(); }

void World::Register(Object& o) {
  const auto key = slots_.Insert(&o);
  o.id_ = {key.index, key.generation};
  o.worldSerial_ = serial_;
}

void World::Unregister(Object& o) {
  if (slots_.Holds(o.id_.index, &o)) slots_.Release(o.id_.index);
}

size_t World::ObjectCount() const { return liveObjects_; }

void World::DontDestroyOnLoad(GameObject& object) {
  // Scene membership is read from roots, so the whole tree containing the object moves, not the
  // object alone.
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

namespace {

// The object at `path` when `root` is where it starts: the root itself for its bare name, else the
// descendant at the rest of the path. Null when the root is not the one or lacks the rest.
GameObject* AtPathFrom(GameObject& root, std::string_view path) {
  // For "Shop/Counter" the root must be named "Shop" and Find gets "Counter"; "Shop/" leaves an
  // empty rest, which yields the root.
  const size_t slash = path.find('/');
  if (root.IsBeingDestroyed() || root.Name() != path.substr(0, slash)) return nullptr;
  if (slash == std::string_view::npos) return &root;
  Transform* t = root.GetTransform().Find(path.substr(slash + 1));
  return t ? &t->GetGameObject() : nullptr;
}

}  // namespace

GameObject* World::FindByPath(std::string_view path) const {
  for (GameObject* g : objects_) {
    if (!g || g->GetTransform().Parent()) continue;
    if (GameObject* found = AtPathFrom(*g, path)) return found;
  }
  return nullptr;
}

GameObject* World::FindByPath(const std::vector<Ref<GameObject>>& roots, std::string_view path) {
  for (const Ref<GameObject>& root : roots) {
    GameObject* g = root.Get();
    if (!g) continue;
    if (GameObject* found = AtPathFrom(*g, path)) return found;
  }
  return nullptr;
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

// The pointer goes into scenes_ and is good only until a scene is created or unloaded.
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
  // Stable, so systems of equal Order run in the order they were added: with A at 0 and B at 10,
  // adding C at 0 gives A, C, B.
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](const WorldSystem* a, const WorldSystem* b) { return a->Order() < b->Order(); });
}

// --- frame loop ---------------------------------------------------------------------------------

template <class F>
void World::ForEachLiveBehaviour(F&& f) {
  // The count is fixed up front and entries are reached by index, since a hook may append to the
  // list and move its storage; behaviours added meanwhile wait for the next pass.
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
    // Swapped out so that Start can queue more while this round is walked. What is left after 64
    // rounds waits for the next frame, which stops an endless chain from hanging this one.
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
  // With a maximum of 0.1 and a time scale of 0.5, a frame of 0.5 s gives a deltaTime of 0.05,
  // while the unscaled clocks advance by the full 0.5.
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
    // FixedUpdate code that reads deltaTime must see the step; the frame's value is put back after
    // the loop.
    time_.deltaTime = step;
    ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
    for (WorldSystem* s : systemOrder_) s->OnFixedStep(step);
    time_.fixedTime += step;
    fixedAccumulator_ -= step;
    ++steps;
    time_.inFixedStep = false;
  }
  time_.deltaTime = frameDelta;
  // With a maximum of 0.25, a step of 0.1 and a time scale of 4, a long frame adds 1.0 but
  // maxSteps is ceil(2.5) = 3; the 0.7 left over is dropped instead of carried.
  if (steps == maxSteps && fixedAccumulator_ >= step) fixedAccumulator_ = 0;

  // After the fixed steps, so a new behaviour gets Start and Update in this frame and its first
  // FixedUpdate no sooner than the next.
  RunStarts();
  ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
  routines_.Tick(time_);
  delayedCalls_.Tick(time_.time);
  for (WorldSystem* s : systemOrder_) s->OnAfterUpdate();
  ForEachLiveBehaviour([](Behaviour& b) { b.LateUpdate(); });
  for (WorldSystem* s : systemOrder_) s->OnLateUpdate();

  ProcessDestroys();
  for (WorldSystem* s : systemOrder_) s->OnFrameEnd();

  // updateSlot_ holds the behaviour's index in this list, so it is rewritten with each move: A,
  // null, B becomes A, B and B's slot goes from 2 to 1. No pass of this frame is walking the list
  // at this point.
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
  // Compacts only when it pays: with 10 live objects above 74 entries, with 100 above 200.
  // std::remove keeps the creation order that the searches rely on.
  if (objects_.size() > liveObjects_ + 64 && objects_.size() > 2 * liveObjects_) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  }
}

void World::SendApplicationPause(bool paused) {
  // Refs are copied because a handler may disable or destroy other behaviours; each is resolved
  // again and its live_ checked before the call. Unlike the frame passes, started_ is not asked
  // for.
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

// --- routines and delayed calls -----------------------------------------------------------------

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
  // Checks the object's activity, not whether the behaviour itself is enabled; a refusal returns
  // an empty handle.
  if (!owner.GetGameObject().ActiveInHierarchy() || owner.IsBeingDestroyed()) {
    Log::Error("Coroutine couldn't be started because the game object '" + owner.Name() + "' is inactive!");
    return {};
  }
  return routines_.Start(owner, std::move(routine));
}

void World::StopRoutine(RoutineHandle handle) { routines_.Stop(handle); }

void World::StopRoutinesOf(const Behaviour& owner) { routines_.StopAllOf(owner); }

bool World::IsRoutineRunning(RoutineHandle handle) const { return routines_.IsRunning(handle); }

size_t World::RunningRoutineCount() const { return routines_.RunningCount(); }

void World::AddDelayedCall(Behaviour& owner, const std::string& operation, float delay, float repeat) {
  // The current scaled time is the base for the delay, the same clock Frame passes to Tick, so a
  // time scale of 0 holds these calls back.
  delayedCalls_.Add(owner, operation, time_.time, delay, repeat);
}

void World::CancelDelayedCalls(const Behaviour& owner, const std::string* operation) {
  delayedCalls_.Cancel(owner, operation);
}

bool World::HasDelayedCall(const Behaviour& owner, const std::string* operation) const {
  return delayedCalls_.Has(owner, operation);
}

}  // namespace engine
