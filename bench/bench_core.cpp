// Cost of the core frame loop's per-object work: the routine scheduler with many running routines,
// the dispatch of Update to many behaviours, the tick list and run-time listeners. "per_item" is wall time per routine or per call.
#include "platform/core/SceneEvent.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void PerItem(benchmark::State& state, int items) {
  state.counters["per_item"] =
      benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Owns many routines; has no Update of its own worth measuring.
class Looper : public Behaviour {
  ENGINE_TYPE(Looper, Behaviour)
 public:
  uint64_t ticks = 0;
  Routine EveryFrame() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Every(float seconds) {
    for (;;) {
      ++ticks;
      co_await WaitForSeconds(seconds);
    }
  }
};

// 100 owners with `range / 100` routines each.
std::vector<Looper*> MakeLoopers(World& world) {
  std::vector<Looper*> out;
  for (int i = 0; i < 100; ++i) out.push_back(world.CreateGameObject("Looper")->AddComponent<Looper>());
  return out;
}

void BM_RoutinesOnNextFrame(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  std::vector<Looper*> owners = MakeLoopers(world);
  for (int i = 0; i < n; ++i) {
    Looper* o = owners[static_cast<size_t>(i) % owners.size()];
    o->StartCoroutine(o->EveryFrame());
  }
  world.Frame(kFrame);
  for (auto _ : state) world.Frame(kFrame);
  PerItem(state, n);
}
BENCHMARK(BM_RoutinesOnNextFrame)->Arg(10000);

// Waits of 0.05 s: most frames only check the clock, every third frame resumes.
void BM_RoutinesOnWaitForSeconds(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  std::vector<Looper*> owners = MakeLoopers(world);
  for (int i = 0; i < n; ++i) {
    Looper* o = owners[static_cast<size_t>(i) % owners.size()];
    o->StartCoroutine(o->Every(0.05f));
  }
  world.Frame(kFrame);
  for (auto _ : state) world.Frame(kFrame);
  PerItem(state, n);
}
BENCHMARK(BM_RoutinesOnWaitForSeconds)->Arg(10000);

// Stopping and asking after single routines among many: a table lookup, whatever the count.
void BM_RoutineStopAndQueryByHandle(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  std::vector<Looper*> owners = MakeLoopers(world);
  for (int i = 0; i < n; ++i) {
    Looper* o = owners[static_cast<size_t>(i) % owners.size()];
    o->StartCoroutine(o->Every(1000.0f));
  }
  Looper* probe = owners.front();
  std::vector<RoutineHandle> batch;
  for (auto _ : state) {
    // Start a batch untimed, then stop and query each; a frame outside the timing forgets them.
    state.PauseTiming();
    batch.clear();
    for (int i = 0; i < 100; ++i) batch.push_back(probe->StartCoroutine(probe->Every(1000.0f)));
    state.ResumeTiming();
    for (RoutineHandle h : batch) {
      probe->StopCoroutine(h);
      benchmark::DoNotOptimize(world.IsRoutineRunning(h));
    }
    state.PauseTiming();
    world.Frame(kFrame);
    state.ResumeTiming();
  }
  PerItem(state, 100);
}
BENCHMARK(BM_RoutineStopAndQueryByHandle)->Arg(1000)->Arg(20000);

class Counter : public Behaviour {
  ENGINE_TYPE(Counter, Behaviour)
 public:
  uint64_t updates = 0;
  void Update() override { ++updates; }
};

void BM_BehaviourUpdates(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateGameObject("Counter")->AddComponent<Counter>();
  world.Frame(kFrame);  // the Starts
  for (auto _ : state) world.Frame(kFrame);
  PerItem(state, n);
}
BENCHMARK(BM_BehaviourUpdates)->Arg(10000);

// The GameManager's tick list: one invoke per frame over every registered object, each held by
// handle; the list is rebuilt only when an entry is added or removed, never by the invoke.
class TickMember : public Behaviour {
  ENGINE_TYPE(TickMember, Behaviour)
 public:
  uint64_t ticks = 0;
  void TickUpdate() { ++ticks; }
};

void BM_TickListInvoke(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  Multicast<> ticks;
  for (int i = 0; i < n; ++i) ticks.Add(world.CreateGameObject("T")->AddComponent<TickMember>(), &TickMember::TickUpdate);
  for (auto _ : state) ticks.Invoke();
  PerItem(state, n);
}
BENCHMARK(BM_TickListInvoke)->Arg(100)->Arg(10000);

// A scene event with run-time listeners that have owners (each run checks its owner's handle).
void BM_SceneEventOwnedListeners(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  SceneEvent event;
  uint64_t calls = 0;
  for (int i = 0; i < n; ++i) event.AddListener(world.CreateGameObject("Owner"), [&calls] { ++calls; });
  for (auto _ : state) event.Invoke();
  benchmark::DoNotOptimize(calls);
  PerItem(state, n);
}
BENCHMARK(BM_SceneEventOwnedListeners)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
