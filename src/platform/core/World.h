// The world owns every scene object and component, runs the frame loop in its fixed order and
// keeps the routines, delayed calls, world systems and the services behind the engine's class-wide
// accessors. One world is current at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Services.h"
#include "platform/core/SlotPool.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSystem.h"

namespace engine {

// A loaded scene: its objects are the roots that name it.
struct Scene {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool loaded = false;
  bool IsValid() const { return handle != 0; }
};

class World {
 public:
  // The new world becomes current, with services of its own (fresh input, preference store, UI
  // render queue); handles of earlier worlds read as empty from now on.
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Systems every new world starts with (input, tweens, physics ...); modules add theirs at start-up.
  static void AddDefaultSystem(void (*factory)(World&));

  static World& Current();
  static World* CurrentOrNull();
  uint32_t Serial() const { return serial_; }
  Services& GetServices() { return services_; }
  TimeState& GetTime() { return time_; }

  // --- objects -------------------------------------------------------------------------------
  // A new active object, a root in the active scene unless a parent is given.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Destroys a game object (with its children) or a single component at the end of the frame, or
  // after `delay` seconds of scaled time.
  void Destroy(Object* object, float delay = 0);
  // Destroys at once, delivering OnDisable/OnDestroy now. Not for use inside the object's own hooks.
  void DestroyImmediate(Object* object);
  // Copies a template tree: serialised fields are copied, references inside the tree point at the
  // copies, references outside keep their targets. Awake/OnEnable run for the whole copy after it is built.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  // The object survives scene loads (moves to the kept scene).
  void DontDestroyOnLoad(GameObject& object);

  // Searches of the loaded scenes, in creation order; inactive objects only when asked.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* g : objects_) {
      if (!g || g->IsBeingDestroyed() || (!includeInactive && !g->ActiveInHierarchy())) continue;
      if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* g : objects_) {
      if (!g || g->IsBeingDestroyed() || (!includeInactive && !g->ActiveInHierarchy())) continue;
      for (T* t : g->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // First active object with this name / tag.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The object at a path of names from a root ("Shop/Counter"), inactive ones included: the first
  // root of that name, in creation order, that has the rest of the path. Null when none has.
  GameObject* FindByPath(std::string_view path) const;
  // The same search among the given roots only, in their order (a file being read names its own
  // objects, not those of scenes loaded before it).
  static GameObject* FindByPath(const std::vector<Ref<GameObject>>& roots, std::string_view path);
  // Every live game object in creation order (the array may hold nulls for freed slots).
  const std::vector<GameObject*>& AllObjects() const { return objects_; }
  size_t ObjectCount() const;

  // --- creation batches -----------------------------------------------------------------------
  // Between Begin and End, Awake/OnEnable are held back; End delivers them in creation order.
  // Scene loads and Instantiate open one; they nest.
  void BeginBatch();
  void EndBatch();

  // --- scenes -----------------------------------------------------------------------------------
  int CreateScene(const std::string& name, int buildIndex);
  // Destroys every root object of the scene (at the end of the frame) and forgets the scene.
  void UnloadScene(int handle);
  const Scene* GetScene(int handle) const;
  std::vector<const Scene*> LoadedScenes() const;
  int ActiveScene() const { return activeScene_; }
  void SetActiveScene(int handle) { activeScene_ = handle; }
  int KeptScene() const { return keptScene_; }

  // --- the frame loop ---------------------------------------------------------------------------
  // One frame of `unscaledDelta` seconds: input, fixed steps, starts, Update, routines, delayed
  // calls, systems, LateUpdate, deferred destroys, scene switches.
  void Frame(float unscaledDelta);
  // App notifications, delivered to every active and enabled behaviour.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // --- systems ------------------------------------------------------------------------------------
  template <class S>
  S& GetSystem() {
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto system = std::make_unique<S>();
    S& ref = *system;
    AddSystem(std::type_index(typeid(S)), std::move(system));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // --- routines and delayed calls (reached through Behaviour) -------------------------------------
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Behaviour& owner);
  bool IsRoutineRunning(RoutineHandle handle) const;
  size_t RunningRoutineCount() const;
  void AddDelayedCall(Behaviour& owner, const std::string& operation, float delay, float repeat);
  void CancelDelayedCalls(const Behaviour& owner, const std::string* operation);
  bool HasDelayedCall(const Behaviour& owner, const std::string* operation) const;

 private:
  // --- internal hooks: only the engine's own object classes call these ------------------------------
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend Object* detail::ResolveObject(uint32_t worldSerial, ObjectId id);
  // Slot lookup for Ref<T>.
  Object* Lookup(ObjectId id) const { return slots_.Get(id.index, id.generation); }
  void OnComponentAdded(Component& c);
  void SetObjectActive(GameObject& g, bool active);
  void SetBehaviourEnabled(Behaviour& b, bool enabled);
  void MarkHierarchyChanged(GameObject& g);

  struct PendingDestroy {
    Ref<Object> target;
    double due;
  };

  void Register(Object& o);
  void Unregister(Object& o);
  void AddSystem(std::type_index key, std::unique_ptr<WorldSystem> system);
  void RefreshActive(GameObject& g, bool parentActive, std::vector<GameObject*>& changed);
  void Activate(GameObject& g);  // Awake/OnEnable for the components of one object
  void Deactivate(GameObject& g);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void AwakeBehaviour(Behaviour& b);
  void RunStarts();
  void ProcessDestroys();
  void FreeObject(Object& o);
  void FreeGameObject(GameObject& g);
  void FreeComponent(Component& c);
  GameObject* CopyTree(const GameObject& original, Transform* parent, CopyContext& ctx,
                       std::vector<std::pair<const GameObject*, GameObject*>>& pairs);
  template <class F>
  void ForEachLiveBehaviour(F&& f);

  static uint32_t nextSerial_;
  // First, so the services outlive everything the world tears down.
  Services services_{this};
  uint32_t serial_;
  TimeState time_;
  double fixedAccumulator_ = 0;

  SlotPool<Object*> slots_;  // what Ref<T> resolves through; the world owns the objects themselves
  std::vector<GameObject*> objects_;  // creation order; nulls compacted at the end of the frame
  size_t liveObjects_ = 0;
  uint64_t createdObjects_ = 0;

  std::vector<Behaviour*> updateList_;  // live behaviours; nulls compacted after each pass
  size_t updateNulls_ = 0;
  std::vector<Ref<Behaviour>> startQueue_;
  int batchDepth_ = 0;
  std::vector<Ref<GameObject>> batchObjects_;
  std::vector<Ref<Component>> batchComponents_;
  std::vector<PendingDestroy> destroyQueue_;

  RoutineScheduler routines_;
  DelayedCalls delayedCalls_;

  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> systemOrder_;

  std::vector<Scene> scenes_;
  int nextSceneHandle_ = 1;
  int activeScene_ = 0;
  int keptScene_ = 0;
};

}  // namespace engine
