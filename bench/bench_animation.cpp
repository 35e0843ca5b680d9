// Animation costs: 50 test humanoids each playing two layers (a walk/run blend tree and a masked
// upper-body talk) with look-at IK, animation and skinning palette per frame; and loading the
// humanoid's .glb (import only, and import plus the template and one placed copy).
#include "app/Registration.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LookAtIK.h"
#include "platform/core/World.h"
#include "platform/model/GltfImporter.h"
#include "platform/model/ModelAsset.h"
#include "platform/model/ModelTemplates.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneCatalog.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A character with Speed at 0.4 sits between Idle at 0 and Walk at 0.5, so the Move state has two
// motions to mix, not one. The Upper layer is confined by its Chest mask and weighted at 0.6,
// which makes every pose a combination of both layers.
constexpr const char* kCustomer = R"({
  "parameters": [{"name": "Speed", "type": "Float", "default": 0.4}],
  "layers": [
    {"name": "Base", "states": [{"name": "Move", "blendTree": {"type": "1D", "parameter": "Speed",
      "children": [{"motion": "Idle", "threshold": 0}, {"motion": "Walk", "threshold": 0.5},
                   {"motion": "Run", "threshold": 1}]}}]},
    {"name": "Upper", "weight": 0.6, "mask": ["Chest"], "states": [{"name": "Talk", "motion": "Talk"}]}
  ]})";

// One iteration advances all fifty characters by one frame, so the reported time divided by 50 is
// the cost of one character. Everything before the measuring loop is untimed set-up.
void BM_FiftyAnimatedSkinnedCharacters(benchmark::State& state) {
  bc::RegisterEverything();
  engine::World world;
  std::vector<std::string> problems;
  auto controller = engine::AnimatorController::FromJson(kCustomer, "bench", problems);
  engine::GameObject* camera = world.CreateGameObject("Camera");
  camera->GetTransform().SetPosition({0, 1.6f, 8});
  std::vector<engine::Animator*> animators;
  std::vector<engine::SkinnedMeshRenderer*> bodies;
  for (int i = 0; i < 50; ++i) {
    std::string error;
    engine::GameObject* g = engine::ModelTemplates::Instantiate("models/Humanoid.glb", error);
    if (!g) {
      state.SkipWithError(error.c_str());
      return;
    }
    // Ten to a row, using integer division for the row: character 37 stands at x = 7 - 5 = 2 and z
    // = 3 * 2 = 6.
    g->GetTransform().SetPosition({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10) * 2});
    auto* animator = g->GetComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // Speeds run from 0 to 0.9 across a row, covering both halves of the blend tree: 0.2 falls
    // between Idle and Walk, 0.7 between Walk and Run.
    animator->SetFloat("Speed", 0.1f * static_cast<float>(i % 10));
    animator->SetRootMotionHandler([](engine::Animator&, const engine::Vector3&, const engine::Quaternion&) {});
    animator->SetEnabled(false);  // driven below, not by the world's frame
    auto* look = g->AddComponent<engine::LookAtIK>();
    look->target = &camera->GetTransform();
    animators.push_back(animator);
    // Filled in step with animators: index i must mean the same character in both lists, because
    // the measuring loop pairs them.
    bodies.push_back(g->GetComponentInChildren<engine::SkinnedMeshRenderer>());
    // The starting offset grows with i, up to 49 * 0.013 = 0.637 s for the last character.
    animator->Advance(0.013f * static_cast<float>(i));  // out of step with each other
  }
  size_t bones = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < animators.size(); ++i) {
      // Advance must come before SkinningPalette so that the palette is asked for after the new
      // pose. The fixed step keeps the animated time per iteration independent of how fast the
      // machine is.
      animators[i]->Advance(1.0f / 60.0f);
      bones += bodies[i]->SkinningPalette().size();
    }
  }
  benchmark::DoNotOptimize(bones);
  state.counters["characters"] = static_cast<double>(animators.size());
}
BENCHMARK(BM_FiftyAnimatedSkinnedCharacters)->Unit(benchmark::kMillisecond);

void BM_ImportHumanoidGlb(benchmark::State& state) {
  bc::RegisterEverything();
  const auto path = engine::SceneCatalog::AssetsRoot() / "models/Humanoid.glb";
  for (auto _ : state) {
    std::string error;
    auto model = engine::GltfImporter::ImportFile(path, "models/Humanoid.glb", &error);
    if (!model) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_ImportHumanoidGlb)->Unit(benchmark::kMillisecond);

// The World is local to the loop body, so creating it and tearing it down are timed along with the
// import, the template and the copy. A null at one stage skips the later ones and leaves copy
// null.
void BM_LoadHumanoidIntoAScene(benchmark::State& state) {
  bc::RegisterEverything();
  const auto path = engine::SceneCatalog::AssetsRoot() / "models/Humanoid.glb";
  for (auto _ : state) {
    engine::World world;
    std::string error;
    auto model = engine::GltfImporter::ImportFile(path, "models/Humanoid.glb", &error);
    engine::GameObject* original = model ? engine::ModelTemplates::Build(model) : nullptr;
    engine::GameObject* copy = original ? world.Instantiate(*original) : nullptr;
    if (!copy) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_LoadHumanoidIntoAScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
