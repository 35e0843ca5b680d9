// The sandbox behaviours and their registration.
#include "platform/scene/demo/SceneDemoTypes.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/demo/Spawner.h"
#include "platform/scene/demo/Spinner.h"
#include "platform/scene/demo/TriggerColorZone.h"

namespace engine {

// Registers the sandbox behaviours and runs two of them: a spinner that turns a little each frame,
// and a spawner whose coroutine, begun in Start, waits and copies its prefab until the count is
// reached.
void Spinner::Update() { GetTransform().Rotate(axis * (degreesPerSecond * Time::DeltaTime()), space); }

void Spawner::Start() {
  if (!prefab) {
    Log::Error("Spawner \"" + Name() + "\" has no prefab to spawn");
    return;
  }
  StartCoroutine(SpawnLoop());
}

Routine Spawner::SpawnLoop() {
  while (spawned_ < maxCount) {
    // Waiting comes first, so interval 1 and maxCount 3 give copies near 1, 2 and 3 seconds;
    // direct calls of Spawn count towards maxCount too.
    co_await WaitForSeconds(interval);
    Spawn();
  }
}

void Spawner::Spawn() {
  GameObject* original = prefab.Get();
  if (!original) return;
  const Transform& at = spawnPoint ? *spawnPoint : GetTransform();
  World::Current().Instantiate(*original, at.Position(), at.Rotation());
  ++spawned_;
  onSpawned.Invoke();
}

void RegisterSceneDemoTypes() {
  RegisterEnum<Space>({{"World", Space::World}, {"Self", Space::Self}});
  RegisterType<Spinner>();
  RegisterType<Spawner>();
  RegisterType<ClickBouncer>();
}

}  // namespace engine
