// A whole first day played headless by the automated player, frames back to back at 0.02 s: how
// much faster than real time the game runs (game seconds per wall second), and the CPU time of one
// gameplay frame (logic and physics) while customers are being served.
#include "app/AutoPlayer.h"
#include "app/Registration.h"
#include "core/UIManager.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/files/PersistentData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "restaurant/GamePlayManager.h"
#include "shell/PrefKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Two clocks are kept: wallSeconds covers the whole loop, automated player included, while
// serviceFrames holds the time of World::Frame alone.
void BM_DayOneHeadless(benchmark::State& state) {
  bc::RegisterEverything();
  std::string folder = (std::filesystem::temp_directory_path() / "bc-bench-day-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  constexpr float kDt = 0.02f;
  double gameSeconds = 0, wallSeconds = 0;
  std::vector<double> serviceFrames;  // microseconds
  bool complete = false;
  for (auto _ : state) {
    state.PauseTiming();
    // Each run starts from an empty folder, and the preferences are reloaded after the path is set
    // so that values from the previous run do not carry over. All of this precedes loading the
    // scene.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::PersistentData::SetPath(folder);
    engine::PlayerPrefs::Reload();
    PrefKeys::Write(PrefKeys::Activity, 0);
    auto world = std::make_unique<engine::World>();
    bc::AutoPlayer player;
    player.Configure({true, false, ""});
    engine::SceneManager::LoadScene("GamePlay");
    // The request is global and may be left over from the previous run, in which case the frame
    // loop would end before its first frame.
    engine::Application::ClearQuitRequest();
    state.ResumeTiming();
    const auto start = Clock::now();
    complete = false;
    // The cap is 36,000 frames, or 720 s of game time at 0.02 s each, so a day that gets stuck
    // still ends.
    for (int frame = 0; frame < 60 * 60 * 10 && !engine::Application::QuitRequested(); ++frame) {
      player.BeforeFrame(*world);
      // Fetched anew each frame, since the managers may be null until the scene has loaded.
      const GamePlayManager* g = GamePlayManager::Instance();
      const UIManager* ui = UIManager::Instance();
      // Decided before the frame runs, so the frame that opens the completion panel still counts
      // as service.
      const bool serving = g && g->CustomerStartedToCome && ui && ui->MissionCompletePanel &&
                           !ui->MissionCompletePanel->ActiveSelf();
      const auto before = Clock::now();
      world->Frame(kDt);
      if (serving) serviceFrames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
      if (ui && ui->MissionCompletePanel && ui->MissionCompletePanel->ActiveSelf()) complete = true;
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    // The world is new in each run, so its clock holds that run's time alone and the runs can be
    // summed.
    gameSeconds += world->GetTime().unscaledTime;
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
  if (!complete) state.SkipWithError("the automated player did not complete the day");
  std::sort(serviceFrames.begin(), serviceFrames.end());
  double mean = 0;
  for (double f : serviceFrames) mean += f;
  mean = serviceFrames.empty() ? 0 : mean / static_cast<double>(serviceFrames.size());
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["service_frame_us_mean"] = mean;
  // The list must already be sorted. With 1,000 frames the index is 0.99 * 999 = 989.01, cut to
  // 989, the 990th shortest frame.
  state.counters["service_frame_us_p99"] =
      serviceFrames.empty() ? 0 : serviceFrames[static_cast<size_t>(0.99 * static_cast<double>(serviceFrames.size() - 1))];
  state.counters["day_game_s"] = state.iterations() ? gameSeconds / static_cast<double>(state.iterations()) : 0;
}
// Each iteration plays a full day, so the count is fixed at three instead of being left to the
// library.
BENCHMARK(BM_DayOneHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
