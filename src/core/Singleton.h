// Self-creating managers that survive scene loads. The first use finds the one object of T in the
// loaded scenes or makes one ("~T"); after any T has been destroyed it stays gone for the run.
// Instance() may be re-entered while it creates T (from T's own Awake, or through another
// singleton's): the lock is re-entrant and the new T is stored before its Awake runs.
#pragma once

#include <mutex>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      engine::Log::Warning(std::string("[Singleton] Instance '") + T::StaticTypeName() +
                           "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (T* t = _instance.Get()) return t;
    engine::World& world = engine::World::Current();
    const std::vector<T*> all = world.FindObjectsOfType<T>();
    T* found = all.empty() ? nullptr : all.front();
    _instance = engine::Ref<T>(found);
    if (all.size() > 1) {
      engine::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
          "scene might fix it.");
      return found;
    }
    if (!found) {
      engine::GameObject* g = world.CreateGameObject(std::string("~") + T::StaticTypeName());
      // Switched off while T is added, so its Awake waits until the instance is stored: an Awake
      // that asks for Instance() gets this object instead of making a second one.
      g->SetActive(false);
      found = g->AddComponent<T>();
      _instance = engine::Ref<T>(found);
      world.DontDestroyOnLoad(*g);
      engine::Log::Debug(std::string("[Singleton] An instance of ") + T::StaticTypeName() +
                         " is needed in the scene, so '" + g->Name() + " (" + T::StaticTypeName() +
                         ")' was created with DontDestroyOnLoad.");
      g->SetActive(true);
      // Awake may have destroyed the object again.
      return _instance.Get();
    } else {
      engine::Log::Debug("[Singleton] Using instance already created: " + found->Name());
    }
    return found;
  }

  // Tests start each run afresh.
  static void ResetForTests() {
    _instance.Reset();
    applicationIsQuitting = false;
  }

  void OnDestroy() override { applicationIsQuitting = true; }

  using ReflectBase = engine::Behaviour;
  static constexpr const char* StaticTypeName() { return "Singleton"; }

 protected:
  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;
};
