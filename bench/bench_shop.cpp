// Frames of the gameplay scene as a player sees them: the real shop, six customers standing in it and
// the HUD of a service day, rendered offscreen at 1280x720 through the GL backend (Mesa's software
// rasteriser where there is no GPU; LP_NUM_THREADS=1 unless set, so it runs on one core), with the
// main camera walked along one fixed path through the shop. Each iteration is one whole frame: the
// world's step, the draw and a GL finish. The variants show the same walk under what covers it at
// times: the pause window and its dimmer, a fade half way, and a fade at full black. The pause as
// the game has it stops the camera too: PausedStill holds it at each point of the path for a leg.
#include "app/Registration.h"
#include "core/Fading.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/files/PersistentData.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderQuality.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/PanelGroup.h"
#include "platform/window/SdlBackend.h"
#include "platform/render/gl/GlRenderer.h"
#include "restaurant/GamePlayManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

enum class Cover { kNone, kPaused, kHalfFade, kBlack, kPausedStill };

// Where the walk goes: in at the door, to the till, behind the counter facing the customers, the
// kitchen, the shelves, and back out past the tables. Eye height, looking at the second point.
struct Key {
  Vector3 eye, at;
};
const Key kPath[] = {
    {{0, 1.7f, -7.5f}, {0, 1.4f, 0}},         // on the pavement, the door ahead
    {{0, 1.7f, -4.0f}, {1, 1.2f, -1.5f}},     // just inside, the till
    {{-2.5f, 1.7f, -2.5f}, {3, 1.2f, 3}},     // among the tables, the kitchen beyond
    {{1.0f, 1.7f, -1.2f}, {0.5f, 1.2f, -5}},  // behind the counter, the queue
    {{1.5f, 1.7f, 1.5f}, {1.5f, 1.0f, 4.5f}}, // the grill and the dispensers
    {{3.5f, 1.7f, 0.5f}, {6, 1.2f, 0}},       // the shelves
    {{-3.5f, 1.7f, 1.0f}, {-5.5f, 1.0f, 3}},  // the pizza corner
    {{-1.0f, 1.7f, -3.0f}, {0, 1.4f, -8}},    // looking out at the street
};
// BC_SHOP_LEG_FRAMES=N walks each leg in N frames instead of 40: a short lap of the same views for
// an instruction-counting profiler, which runs far slower than the machine.
int FramesPerLeg() {
  const char* n = std::getenv("BC_SHOP_LEG_FRAMES");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 40;
}
const int kFramesPerLeg = FramesPerLeg();
const int kPathFrames = kFramesPerLeg * static_cast<int>(std::size(kPath));

// Customers in the queue and around the tables, all facing the counter.
const Vector3 kCustomers[] = {{1.05f, 0.05f, -2.45f}, {1.05f, 0.05f, -3.3f}, {0.2f, 0.05f, -4.3f},
                              {-1.6f, 0.05f, -3.0f},  {-3.2f, 0.05f, -2.2f}, {2.6f, 0.05f, -3.6f}};

void PlaceCamera(Transform& camera, int frame) {
  const int leg = (frame / kFramesPerLeg) % static_cast<int>(std::size(kPath));
  const Key& a = kPath[leg];
  const Key& b = kPath[(leg + 1) % std::size(kPath)];
  const float s = static_cast<float>(frame % kFramesPerLeg) / kFramesPerLeg;
  const float e = s * s * (3 - 2 * s);
  const Vector3 eye = glm::mix(a.eye, b.eye, e);
  const Vector3 at = glm::mix(a.at, b.at, e);
  camera.SetPosition(eye);
  camera.SetRotation(math::LookRotation(glm::normalize(at - eye), math::Up()));
}

void BM_ShopWalk(benchmark::State& state, Cover cover) {
  setenv("LP_NUM_THREADS", "1", 0);
  bc::RegisterEverything();
  Random::Seed(19);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "bc_bench_shop";
  std::filesystem::remove_all(data);
  PersistentData::SetPath(data.string());
  SdlBackend backend;
  RunOptions options;
  options.offscreen = true;
  std::string error;
  if (!backend.Init(options, error)) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  // To compare with what the frame used to cost: BC_SHOP_BLEND_VEILS=1 blends dimmers and fades over
  // the frame as quads instead of mixing them in; BC_SHOP_DRAW_HIDDEN=1 draws the world under opaque
  // UI too; BC_SHOP_RENDER_SCALE=F draws the 3D at F of the screen's size instead of the quality
  // level's own.
  if (const char* blend = std::getenv("BC_SHOP_BLEND_VEILS"); blend && *blend == '1') backend.SetVeilMixing(false);
  if (const char* draw = std::getenv("BC_SHOP_DRAW_HIDDEN"); draw && *draw == '1') backend.SetHiddenMasking(false);
  if (const char* scale = std::getenv("BC_SHOP_RENDER_SCALE")) SetRenderScale(std::strtof(scale, nullptr));
  // BC_SHOP_REDRAW_STILL=1 draws a world standing still again every frame.
  if (const char* redraw = std::getenv("BC_SHOP_REDRAW_STILL"); redraw && *redraw == '1') backend.SetStillSceneReuse(false);
  auto world = std::make_unique<World>();
  auto op = SceneManager::LoadScene("GamePlay");
  for (int i = 0; i < 20 && !op->IsDone() && !op->Failed(); ++i) world->Frame(1.0f / 60.0f);
  GamePlayManager* gm = GamePlayManager::Instance();
  UIManager* ui = UIManager::Instance();
  Camera* camera = Camera::Main();
  if (!op->IsDone() || !gm || !ui || !camera || gm->AiData.empty()) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  // Past the black start and its fade; then the HUD of a service day, without the first day's
  // letter over it.
  for (int i = 0; i < 180; ++i) world->Frame(1.0f / 60.0f);
  if (GameObject* letter = ui->LetterHead.Get()) letter->SetActive(false);
  ui->HandleHint("Serve the customers");
  if (GameObject* panel = ui->CutomerPanel.Get()) panel->SetActive(true);
  for (size_t i = 0; i < std::size(kCustomers); ++i) {
    GameObject* templ = gm->AiData[i % gm->AiData.size()].AiGender.Get();
    if (!templ) continue;
    GameObject* customer = world->Instantiate(*templ, kCustomers[i], Quaternion(1, 0, 0, 0), nullptr);
    customer->SetActive(true);
  }
  switch (cover) {
    case Cover::kNone:
      break;
    case Cover::kPaused:
    case Cover::kPausedStill:
      ui->Pause();
      break;
    case Cover::kHalfFade:
    case Cover::kBlack:
      if (Fading* fading = Fading::Instance(); fading && fading->Fader) {
        fading->StopAllCoroutines();
        fading->Fader->SetAlpha(cover == Cover::kBlack ? 1.0f : 0.5f);
        fading->Fader->GetGameObject().SetActive(true);
      } else {
        state.SkipWithError("the scene has no fade cover");
        return;
      }
      break;
  }
  Transform& eye = camera->GetTransform();
  int frame = 0;
  auto step = [&] {
    world->Frame(1.0f / 60.0f);
    PlaceCamera(eye, cover == Cover::kPausedStill ? frame / kFramesPerLeg * kFramesPerLeg : frame);
    ++frame;
    backend.Render(*world);
  };
  // BC_SHOP_SHOTS=DIR keeps a picture of each point of the first lap, to compare builds by.
  const char* shots = std::getenv("BC_SHOP_SHOTS");
  const char* names[] = {"play", "paused", "halffade", "black", "pausedstill"};
  for (int i = 0; i < kPathFrames; ++i) {  // every program built, every mesh uploaded
    step();
    // A still leg's last frame, which shows the picture that stood since its first.
    const int shotAt = cover == Cover::kPausedStill ? kFramesPerLeg - 1 : 0;
    if (shots && i % kFramesPerLeg == shotAt) {
      const std::string path = std::string(shots) + "/" + names[static_cast<int>(cover)] + "_" +
                               std::to_string(i / kFramesPerLeg) + ".png";
      if (!backend.Screenshot(path, error)) state.SkipWithError(("screenshot: " + error).c_str());
    }
  }
  frame = 0;
  long calls = 0, tris = 0, veiled = 0, hidden = 0, still = 0;
  for (auto _ : state) {
    step();
    calls += backend.LastStats().drawCalls;
    tris += backend.LastStats().triangles;
    veiled += backend.LastStats().veiled;
    hidden += backend.LastStats().hidden;
    still += backend.LastStats().sceneStill;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draws"] = static_cast<double>(calls) / n;
  state.counters["triangles"] = static_cast<double>(tris) / n;
  state.counters["veiled"] = static_cast<double>(veiled) / n;
  state.counters["hidden"] = static_cast<double>(hidden) / n;
  state.counters["still"] = static_cast<double>(still) / n;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Time::SetTimeScale(1);
  world.reset();
  std::filesystem::remove_all(data);
}
// Whole laps of the path, so every variant times the same views.
// Process time: the rasteriser's thread shares the one core, and its work is most of a frame.
BENCHMARK_CAPTURE(BM_ShopWalk, Play, Cover::kNone)
    ->Iterations(kPathFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ShopWalk, Paused, Cover::kPaused)
    ->Iterations(kPathFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ShopWalk, PausedStill, Cover::kPausedStill)
    ->Iterations(kPathFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ShopWalk, HalfFade, Cover::kHalfFade)
    ->Iterations(kPathFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ShopWalk, Black, Cover::kBlack)
    ->Iterations(kPathFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
