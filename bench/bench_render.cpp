// Frame time of the demo scenes rendered offscreen at 1280x720 through the real GL backend (Mesa's
// software rasteriser where there is no GPU; LP_NUM_THREADS=1 unless set, so it runs on one core),
// and the cost of full-screen layers of each kind of pixel, which is where a software rasteriser
// spends a frame. Each iteration is one whole frame: the world's step, the draw and a GL finish.
#include "app/Registration.h"
#include "platform/core/Asset.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/SdlBackend.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace engine;

// The world is declared after the backend and is therefore destroyed first, while the backend
// still exists. Keep this order if members are added.
struct Stage {
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<World> world;
  // Returns false once the benchmark has been marked as skipped; world is then still null, so
  // callers must return without calling Frame.
  bool Open(benchmark::State& state) {
    // The final 0 keeps a value already set in the environment. This has to run before Init, since
    // the rasteriser reads the variable when GL starts.
    setenv("LP_NUM_THREADS", "1", 0);
    bc::RegisterEverything();
    backend = std::make_unique<SdlBackend>();
    RunOptions options;
    options.offscreen = true;
    std::string error;
    if (!backend->Init(options, error)) {
      state.SkipWithError(("no offscreen GL: " + error).c_str());
      return false;
    }
    world = std::make_unique<World>();
    return true;
  }
  // Offscreen, Render finishes the frame itself.
  void Frame() {
    world->Frame(1.0f / 60.0f);
    backend->Render(*world);
  }
};

void BM_RenderScene(benchmark::State& state, const char* scene) {
  Stage stage;
  if (!stage.Open(state)) return;
  auto op = SceneManager::LoadScene(scene);
  // Loading progresses as the world steps, so up to ten frames are run without drawing. A failed
  // operation leaves the loop early, and the IsDone check below catches both that case and running
  // out of frames.
  for (int i = 0; i < 10 && !op->IsDone() && !op->Failed(); ++i) stage.world->Frame(1.0f / 60.0f);
  if (!op->IsDone()) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (int i = 0; i < 30; ++i) stage.Frame();  // shaders compiled, meshes uploaded, particles flowing
  for (auto _ : state) stage.Frame();
  // A rate counter divides by the elapsed time, here wall time because of UseRealTime: 100 frames
  // in 2 s would report 50.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_RenderScene, Sandbox, "Sandbox")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderScene, UIGallery, "UIGallery")->Unit(benchmark::kMillisecond)->UseRealTime();

// The first three kinds are drawn as quads in the world, the other three through a UI draw list. A
// new world kind must also be added to the condition in BM_FullScreenLayers, or it falls into the
// UI branch.
enum Layer { kLit, kLitShadowed, kUnlitTextured, kUiPlain, kUiTextured, kUiClipped };

// `layers` full-screen layers of one kind of pixel, drawn back to front (so none is hidden).
void BM_FullScreenLayers(benchmark::State& state, Layer kind) {
  Stage stage;
  if (!stage.Open(state)) return;
  const int layers = static_cast<int>(state.range(0));
  GameObject* cam = stage.world->CreateGameObject("Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  auto texture = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y) {
    // x * 4 reaches 252 at x = 63, so the green ramp stays within a byte.
    for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, 255, static_cast<uint8_t>(x * 4), 128, 200);
  }
  UiDrawList list;
  if (kind == kLit || kind == kLitShadowed || kind == kUnlitTextured) {
    if (kind == kLitShadowed) {
      GameObject* sun = stage.world->CreateGameObject("Sun");
      sun->GetTransform().SetRotation(math::Euler(30, 20, 0));
      sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    }
    for (int i = 0; i < layers; ++i) {
      GameObject* g = stage.world->CreateGameObject("Layer");
      // The camera is at z = -10 and the layers step towards it: four of them lie at 5, 4.9, 4.8
      // and 4.7.
      g->GetTransform().SetPosition({0, 0, 5.0f - static_cast<float>(i) * 0.1f});
      g->GetTransform().SetLocalScale({30, 20, 1});
      auto* r = g->AddComponent<MeshRenderer>();
      r->mesh = AssetDatabase::Load<Mesh>("quad");
      auto m = std::make_shared<Material>(Color(0.8f, 0.6f, 0.4f, 1));
      if (kind == kUnlitTextured) {
        m->SetUnlit(true);
        m->SetMainTexture(texture);
      }
      r->SetSharedMaterial(m);
    }
  } else {
    // Half-transparent, so each layer blends with those beneath it.
    const Color c{1, 1, 1, 0.5f};
    for (int i = 0; i < layers; ++i) {
      // Index of this quad's first vertex, taken before its four corners are added. For the fourth
      // layer it is 12, giving the triangles 12, 13, 14 and 12, 14, 15.
      const uint32_t base = static_cast<uint32_t>(list.vertices.size());
      list.vertices.push_back({{0, 0}, {0, 0}, c});
      list.vertices.push_back({{1280, 0}, {1, 0}, c});
      list.vertices.push_back({{1280, 720}, {1, 1}, c});
      list.vertices.push_back({{0, 720}, {0, 1}, c});
      list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      // base / 4 is the layer number and each layer owns six indices, so the fourth layer's
      // command starts at index 12 / 4 * 6 = 18.
      UiDrawCommand cmd{kind == kUiPlain ? nullptr : texture, base / 4 * 6, 6};
      // The rectangle is smaller than the quad, so clipping has edges to cut.
      if (kind == kUiClipped) cmd.clipRect = {10, 10, 1260, 700};
      list.commands.push_back(cmd);
    }
  }
  for (int i = 0; i < 5; ++i) stage.Frame();
  for (auto _ : state) {
    // Stage::Frame is not used here because the list has to be queued between the world's step and
    // the draw. Clearing first means the list is submitted once per frame and does not pile up.
    stage.world->Frame(1.0f / 60.0f);
    if (!list.commands.empty()) {
      UiRenderQueue::Clear();
      UiRenderQueue::Submit(&list);
    }
    stage.backend->Render(*stage.world);
  }
  // The queue was given the address of a local list, so it is emptied before that list goes out of
  // scope.
  UiRenderQueue::Clear();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Zero layers measures the bare frame; subtracting it from the four-layer time and dividing by
// four gives the cost of one lit layer.
BENCHMARK_CAPTURE(BM_FullScreenLayers, Lit, kLit)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenLayers, LitShadowed, kLitShadowed)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenLayers, UnlitTextured, kUnlitTextured)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenLayers, UiPlain, kUiPlain)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenLayers, UiTextured, kUiTextured)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenLayers, UiClipped, kUiClipped)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
