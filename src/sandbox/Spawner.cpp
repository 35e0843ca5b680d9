// The spawner's timed copies.
#include "sandbox/Spawner.h"

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"

using namespace engine;

namespace sandbox {

// Runs a routine that waits, copies the prefab and repeats until maxCount is reached; copies made
// by calling Spawn directly count towards the same limit.
void Spawner::Start() {
  if (!prefab) {
    Log::Error("Spawner \"" + Name() + "\" has no prefab to spawn");
    return;
  }
  StartCoroutine(SpawnLoop());
}

Routine Spawner::SpawnLoop() {
  while (spawned_ < maxCount) {
    co_await WaitForSeconds(interval);
    Spawn();
  }
}

void Spawner::Spawn() {
  GameObject* original = prefab.Get();
  if (!original) return;
  const Transform& at = spawnPoint ? *spawnPoint : GetTransform();
  World::Current().Instantiate(*original, at.Position(), at.Rotation());
  // Counted before the event fires, so listeners reading SpawnedCount see this copy included.
  ++spawned_;
  onSpawned.Invoke();
}

}  // namespace sandbox

BC_REGISTER(sandbox::Spawner)
