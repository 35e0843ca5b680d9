// Cost of the tween pass: many running tweens of the common kinds, per tween and frame, plus the
// cost of making and killing them. "per_tween" is wall time per tween per frame.
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::vector<Transform*> MakeObjects(World& world, int count) {
  std::vector<Transform*> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(&world.CreateGameObject("Item")->GetTransform());
  return out;
}

void PerTween(benchmark::State& state, int tweens) {
  state.counters["per_tween"] =
      benchmark::Counter(tweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The frame loop of a world of plain objects, without tweens: what the numbers below include.
void BM_FrameWithoutTweens(benchmark::State& state) {
  World world;
  MakeObjects(world, static_cast<int>(state.range(0)));
  for (auto _ : state) world.Frame(kFrame);
}
BENCHMARK(BM_FrameWithoutTweens)->Arg(10000);

// Endless yoyo local moves: the most common running tween of the game's UI and props.
void BM_LocalMoveTweens(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (Transform* t : MakeObjects(world, n)) {
    tween::LocalMove(*t, {0, 1, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  for (auto _ : state) world.Frame(kFrame);
  PerTween(state, n);
}
BENCHMARK(BM_LocalMoveTweens)->Arg(1000)->Arg(10000);

// Shortest-way rotations (quaternion slerp) with an out-back ease.
void BM_RotateTweens(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (Transform* t : MakeObjects(world, n)) {
    tween::LocalRotate(*t, {0, 0, 115}, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
  }
  for (auto _ : state) world.Frame(kFrame);
  PerTween(state, n);
}
BENCHMARK(BM_RotateTweens)->Arg(10000);

// The generic getter/setter form (what colour, alpha and fill tweens use).
struct Dial {
  float fill = 0;
};
void BM_GetterSetterTweens(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  std::vector<Dial> dials(static_cast<size_t>(n));
  std::vector<Transform*> owners = MakeObjects(world, n);
  for (int i = 0; i < n; ++i) {
    Dial* d = &dials[static_cast<size_t>(i)];
    tween::To<float>(
        owners[static_cast<size_t>(i)], [d] { return d->fill; }, [d](const float& v) { d->fill = v; }, 1.0f,
        1.0f)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) world.Frame(kFrame);
  PerTween(state, n);
}
BENCHMARK(BM_GetterSetterTweens)->Arg(10000);

// Making a batch of tweens and killing them again by target, one frame each round.
void BM_MakeAndKillTweens(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> items = MakeObjects(world, n);
  for (auto _ : state) {
    for (Transform* t : items) tween::LocalMoveY(*t, 1, 0.5f);
    world.Frame(kFrame);
    tween::KillAll();
    world.Frame(kFrame);
  }
  PerTween(state, n);
}
BENCHMARK(BM_MakeAndKillTweens)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
