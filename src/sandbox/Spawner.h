// The sandbox's spawner: copies a prefab template at a spawn point on a timed routine, a fixed
// number of times, and fires a scene event after each copy.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"

namespace sandbox {

class Spawner : public engine::Behaviour {
  ENGINE_TYPE(Spawner, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> prefab;     // usually {"prefab": "Name"} in scene data
  engine::Ref<engine::Transform> spawnPoint;  // the spawner itself when empty
  float interval = 1;
  int maxCount = 3;
  engine::SceneEvent onSpawned;

  void Start() override;
  // Makes one copy now (also callable from scene events).
  void Spawn();
  int SpawnedCount() const { return spawned_; }

  static void Reflect(engine::TypeBuilder<Spawner>& t) {
    t.Field("prefab", &Spawner::prefab)
        .Field("spawnPoint", &Spawner::spawnPoint)
        .Field("interval", &Spawner::interval)
        .Field("maxCount", &Spawner::maxCount)
        .Field("onSpawned", &Spawner::onSpawned)
        .Operation("Spawn", &Spawner::Spawn);
  }

 private:
  engine::Routine SpawnLoop();
  int spawned_ = 0;
};

}  // namespace sandbox
