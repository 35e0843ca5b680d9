// A sandbox behaviour that copies a prefab template at a spawn point on a timed routine, a fixed
// number of times, and fires a scene event after each copy.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"

namespace engine {

class Spawner : public Behaviour {
  ENGINE_TYPE(Spawner, Behaviour)

 public:
  Ref<GameObject> prefab;     // usually {"prefab": "Name"} in scene data
  Ref<Transform> spawnPoint;  // the spawner itself when empty
  float interval = 1;
  int maxCount = 3;
  SceneEvent onSpawned;

  void Start() override;
  // Makes one copy now (also callable from scene events).
  void Spawn();
  int SpawnedCount() const { return spawned_; }

  static void Reflect(TypeBuilder<Spawner>& t) {
    t.Field("prefab", &Spawner::prefab)
        .Field("spawnPoint", &Spawner::spawnPoint)
        .Field("interval", &Spawner::interval)
        .Field("maxCount", &Spawner::maxCount)
        .Field("onSpawned", &Spawner::onSpawned)
        .Operation("Spawn", &Spawner::Spawn);
  }

 private:
  Routine SpawnLoop();
  int spawned_ = 0;
};

}  // namespace engine
