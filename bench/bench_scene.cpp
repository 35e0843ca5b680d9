// Scene loading costs: reading a 2,000-object scene (parse, build, references, Awake) and copying a
// 50-object prefab template with World::Instantiate.
#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// `roots` shelves of `perRoot - 1` slots each; every slot spins, and references its shelf and the
// next shelf by id, so reference resolution is part of the cost.
std::string ShopScene(int roots, int perRoot) {
  std::string s = R"({"scene": "Bench", "objects": [)";
  for (int r = 0; r < roots; ++r) {
    if (r) s += ",";
    s += R"({"id": "shelf)" + std::to_string(r) + R"(", "name": "Shelf)" + std::to_string(r) +
         R"(", "transform": {"position": [)" + std::to_string(r) + R"(, 0, 0]}, "children": [)";
    // The shelf itself counts towards perRoot, so 10 gives nine slots and 200 shelves make 2,000
    // objects. A perRoot of 1 gives a shelf with no children.
    for (int c = 0; c + 1 < perRoot; ++c) {
      if (c) s += ",";
      // The spawn point usually names a shelf that appears later in the text, so it cannot be
      // resolved while reading in order. The modulo wraps the last shelf round: with 200 roots,
      // shelf199 refers to shelf0.
      s += R"({"name": "Slot)" + std::to_string(c) + R"(", "transform": {"position": [0, )" +
           std::to_string(c) +
           R"(, 0], "rotation": [0, 90, 0]}, "components": [{"type": "Spinner", "degreesPerSecond": 30,)"
           R"( "axis": [0, 1, 0]}, {"type": "Spawner", "interval": 2, "maxCount": 0,)"
           R"( "spawnPoint": {"ref": "shelf)" +
           std::to_string((r + 1) % roots) + R"("}, "prefab": {"ref": "shelf)" + std::to_string(r) +
           R"("}}]})";
    }
    s += "]}";
  }
  return s + "]}";
}

// The count includes the root, so 50 gives one Stack with 49 crates, numbered from 1 and placed at
// a height equal to their number.
std::string CratePrefab(int objects) {
  std::string s = R"({"prefab": "Stack", "objects": [{"name": "Stack", "children": [)";
  for (int i = 1; i < objects; ++i) {
    if (i > 1) s += ",";
    s += R"({"name": "Crate)" + std::to_string(i) + R"(", "transform": {"position": [0, )" +
         std::to_string(i) + R"(, 0]}, "components": [{"type": "Spinner", "degreesPerSecond": 10}]})";
  }
  return s + "]}]}";
}

void BM_LoadScene2000Objects(benchmark::State& state) {
  bc::RegisterEverything();
  const std::string text = ShopScene(200, 10);
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The loader is passed no world, so the new one must exist before the call. Making it and
    // destroying it are both kept out of the timing.
    auto world = std::make_unique<engine::World>();
    state.ResumeTiming();
    engine::SceneLoadResult result = engine::LoadSceneFromJson(text, "Bench", true);
    benchmark::DoNotOptimize(result.ok);
    state.PauseTiming();
    // Read before the reset below, which destroys the objects being counted.
    objects = world->ObjectCount();
    if (!result.ok) state.SkipWithError("the bench scene did not load");
    world.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

void BM_Instantiate50ObjectPrefab(benchmark::State& state) {
  bc::RegisterEverything();
  engine::World world;
  engine::GameObject* original = engine::Prefabs::LoadFromJson("Stack", CratePrefab(50));
  if (!original) {
    state.SkipWithError("the bench prefab did not load");
    return;
  }
  int made = 0;
  for (auto _ : state) {
    engine::GameObject* copy = world.Instantiate(*original);
    benchmark::DoNotOptimize(copy);
    // Clearing up every 200 copies caps the live copies at 200, about 10,000 objects, so the cost
    // of a copy is not measured in an ever-growing world.
    if (++made % 200 == 0) {
      // Frees the copies (deferred destroys run at the frame end) outside the measurement.
      state.PauseTiming();
      // Only parentless objects with the clone's name are destroyed, which spares the original: it
      // is called plain Stack and is needed for the next copy.
      for (engine::GameObject* g : world.AllObjects()) {
        if (g && !g->GetTransform().Parent() && g->Name() == "Stack(Clone)") world.Destroy(g);
      }
      // A step of zero runs the end of the frame without moving game time on.
      world.Frame(0);
      state.ResumeTiming();
    }
  }
  // Items are objects, not prefabs: each copy counts as 50.
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Instantiate50ObjectPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
