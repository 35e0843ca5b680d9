// Cost of physics as the game uses it: batches of ray casts against a shop-sized scene of static
// colliders (the aim ray and the probes), and one fixed step with many bodies and triggers.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace engine;

// Colliders of the three primitive kinds spread over a 60 x 60 floor, up to 4 units high, a third
// of them on the interactable layer.
void FillShop(World& world, int colliders, std::mt19937& random) {
  std::uniform_real_distribution<float> across(-30, 30), up(0, 4), size(0.2f, 1.5f);
  for (int i = 0; i < colliders; ++i) {
    GameObject* g = world.CreateGameObject("Thing");
    g->GetTransform().SetPosition({across(random), up(random), across(random)});
    g->GetTransform().SetEulerAngles({0, across(random) * 6, 0});
    if (i % 3 == 0) g->SetLayer(6);
    switch (i % 3) {
      case 0:
        g->AddComponent<BoxCollider>()->SetSize({size(random), size(random), size(random)});
        break;
      case 1:
        g->AddComponent<SphereCollider>()->SetRadius(size(random) * 0.5f);
        break;
      default:
        g->AddComponent<CapsuleCollider>()->SetRadius(size(random) * 0.3f);
        break;
    }
  }
  GameObject* floor = world.CreateGameObject("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
}

struct RayBatch {
  std::vector<Vector3> origins;
  std::vector<Vector3> directions;
};

RayBatch MakeRays(int count, std::mt19937& random) {
  std::uniform_real_distribution<float> across(-30, 30), unit(-1, 1);
  RayBatch batch;
  for (int i = 0; i < count; ++i) {
    batch.origins.push_back({across(random), 1.6f, across(random)});
    batch.directions.push_back({unit(random), unit(random) * 0.3f, unit(random)});
  }
  return batch;
}

// 1,000 ray casts (10 units long, default layers) against 500 colliders. Arg 1: transforms
// auto-synced before each query (the default), 0: not.
void BM_RaycastBatch(benchmark::State& state) {
  World world;
  std::mt19937 random(7);
  FillShop(world, 500, random);
  Physics::SetAutoSyncTransforms(state.range(0) != 0);
  const RayBatch rays = MakeRays(1000, random);
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);  // the broadphase settles as in play
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < rays.origins.size(); ++i) {
      hits += Physics::Raycast(rays.origins[i], rays.directions[i], 10).has_value();
    }
  }
  state.counters["hits per batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RaycastBatch)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same batch through layer 6 only, rays without end: the aim ray's case.
void BM_RaycastBatchInteractableUnlimited(benchmark::State& state) {
  World world;
  std::mt19937 random(7);
  FillShop(world, 500, random);
  const RayBatch rays = MakeRays(1000, random);
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);  // the broadphase settles as in play
  for (auto _ : state) {
    for (size_t i = 0; i < rays.origins.size(); ++i) {
      benchmark::DoNotOptimize(
          Physics::Raycast(rays.origins[i], rays.directions[i], Physics::Infinity, 1u << 6));
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RaycastBatchInteractableUnlimited)->Unit(benchmark::kMicrosecond);

// One fixed step with 200 awake boxes piled over a floor and 50 trigger volumes among them, many
// of the boxes inside one; messages go to a behaviour on each trigger.
class Counter : public Behaviour {
  ENGINE_TYPE(Counter, Behaviour)
 public:
  int messages = 0;
  void OnTriggerEnter(Collider&) override { ++messages; }
  void OnTriggerStay(Collider&) override { ++messages; }
  void OnTriggerExit(Collider&) override { ++messages; }
};

void BM_StepBodiesAndTriggers(benchmark::State& state) {
  World world;
  PhysicsSystem& physics = world.GetSystem<PhysicsSystem>();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> across(-6, 6), up(0.3f, 6);
  GameObject* floor = world.CreateGameObject("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 200; ++i) {
    GameObject* g = world.CreateGameObject("Box");
    g->GetTransform().SetPosition({across(random), up(random), across(random)});
    g->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    bodies.push_back(g->AddComponent<Rigidbody>());
  }
  std::vector<Counter*> counters;
  for (int i = 0; i < 50; ++i) {
    GameObject* g = world.CreateGameObject("Zone");
    g->GetTransform().SetPosition({across(random), 0.5f, across(random)});
    auto* zone = g->AddComponent<BoxCollider>();
    zone->SetSize({1.5f, 1, 1.5f});
    zone->SetIsTrigger(true);
    counters.push_back(g->AddComponent<Counter>());
  }
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);  // let the pile form
  for (auto _ : state) {
    state.PauseTiming();
    for (Rigidbody* body : bodies) body->WakeUp();  // the worst case: nothing asleep
    state.ResumeTiming();
    physics.OnFixedStep(0.02f);
  }
  int messages = 0;
  for (const Counter* c : counters) messages += c->messages;
  state.counters["trigger messages per step"] =
      static_cast<double>(messages) / static_cast<double>(state.iterations() + 100);
}
BENCHMARK(BM_StepBodiesAndTriggers)->Unit(benchmark::kMicrosecond);

// A whole 60 fps frame of an idle shop scene (500 static colliders, nothing moving): what physics
// costs when the game is just being looked at, aim ray included.
void BM_IdleFrameWithAimRay(benchmark::State& state) {
  World world;
  std::mt19937 random(7);
  FillShop(world, 500, random);
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, 5, 1u << 6));
  }
}
BENCHMARK(BM_IdleFrameWithAimRay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
