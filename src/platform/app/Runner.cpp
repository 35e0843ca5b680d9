// The frame loop driver shared by the windowed, offscreen and headless runs.
#include "platform/app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "platform/app/Backend.h"
#include "platform/app/ResidentMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/files/PersistentData.h"
#include "platform/input/Input.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {
BackendFactory& Factory() {
  static BackendFactory factory;
  return factory;
}

bool HasDisplay() {
  // An explicit video driver (a test harness, a kiosk on KMS) is the caller's decision.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (const char* v = std::getenv(name); v && *v) return true;
  }
  return false;
}

}  // namespace

static std::vector<std::string>& ScreenshotRequests() {
  static std::vector<std::string> requests;
  return requests;
}

void RequestScreenshot(const std::string& path) { ScreenshotRequests().push_back(path); }

void SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }
BackendFactory GetBackendFactory() { return Factory(); }

int RunGame(const RunOptions& options, const RunHooks& hooks) {
  if (options.log) Log::ForceOn();
  if (!options.dataDir.empty()) PersistentData::SetPath(options.dataDir);
  if (PersistentData::Path().empty()) {
    std::fprintf(stderr, "burgercorner: %s\n", PersistentData::Problem().c_str());
    return 1;
  }
  if (!PersistentData::Writable()) {
    std::fprintf(stderr, "burgercorner: %s; this instance keeps its progress in memory only\n",
                 PersistentData::Problem().c_str());
  }
  Random::Seed(options.seed ? *options.seed : Random::ClockSeed());
  Log::Debug("Random seed " + std::to_string(Random::CurrentSeed()) + " (--seed repeats this run)");

  std::unique_ptr<Backend> backend;
  if (!options.headless && !options.offscreen && !HasDisplay()) {
    std::fprintf(stderr,
                 "burgercorner: no display found (DISPLAY and WAYLAND_DISPLAY are not set); "
                 "use --offscreen to render without one, or --headless to run without rendering\n");
    return 2;
  }
  if (!options.headless) {
    if (!Factory()) {
      std::fprintf(stderr, "burgercorner: this build has no renderer; use --headless\n");
      return 1;
    }
    backend = Factory()(options);
    std::string error;
    if (!backend || !backend->Init(options, error)) {
      std::fprintf(stderr, "burgercorner: cannot open a window: %s\n", error.c_str());
      return 1;
    }
  } else if (!options.screenshots.empty()) {
    std::fprintf(stderr, "burgercorner: --screenshot needs a renderer (drop --headless, or add --offscreen)\n");
    return 2;
  }

  World world;
  // Input state is the world's own, so the touch setting goes on it once the world exists.
  Input::SetMouseAsTouch(options.touch);
  if (hooks.onWorldCreated) hooks.onWorldCreated(world, options);
  if (hooks.startScene && !hooks.startScene(world, options.scene)) {
    std::fprintf(stderr, "burgercorner: unknown scene: %s\n", options.scene.c_str());
    return 2;
  }
  bool firstFrame = true;

  const bool realTime = backend && backend->RealTime() && !options.dt;
  const float fixedDt = options.dt.value_or(1.0f / 60.0f);
  std::vector<ScreenshotRequest> shots = options.screenshots;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long frames = 0;
  double updateSeconds = 0, renderSeconds = 0;  // the frames' work, without the pacing sleep
  // Each frame's update after the first, counted in steps of 0.01 ms (the last step holds all
  // slower ones): a fixed table, however long a session plays.
  constexpr size_t kUpdateSteps = 10000;
  std::vector<uint32_t> updateSteps(kUpdateSteps, 0);
  float slowestUpdateMs = 0;
  int exitCode = 0;
  while (true) {
    if (backend && !backend->PumpEvents()) break;
    if (Application::QuitRequested()) break;
    float dt = fixedDt;
    if (realTime) {
      const auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (dt > 0.25f) dt = 0.25f;  // a stall (debugger, drag) must not jump the game
    }
    if (hooks.beforeFrame) hooks.beforeFrame(world);
    const auto workStart = Clock::now();
    world.Frame(dt);
    const auto updated = Clock::now();
    ++frames;
    if (firstFrame) {
      // The first scene switches in at the end of the first frame: a scene that could not be read
      // or parsed must stop the run, not leave an empty world playing.
      firstFrame = false;
      if (hooks.startProblem) {
        if (const std::string problem = hooks.startProblem(); !problem.empty()) {
          std::fprintf(stderr, "burgercorner: %s\n", problem.c_str());
          world.SendApplicationQuit();
          return 1;
        }
      }
    }
    if (backend) backend->Render(world);
    if (frames > 1) {  // the first frame loads the scene
      updateSeconds += std::chrono::duration<double>(updated - workStart).count();
      const float ms = std::chrono::duration<float, std::milli>(updated - workStart).count();
      ++updateSteps[std::min(kUpdateSteps - 1, static_cast<size_t>(std::max(0.0f, ms) * 100))];
      slowestUpdateMs = std::max(slowestUpdateMs, ms);
      renderSeconds += std::chrono::duration<double>(Clock::now() - updated).count();
    }

    const double t = world.GetTime().unscaledTime;
    for (const std::string& path : std::exchange(ScreenshotRequests(), {})) {
      std::string error;
      if (!backend) {
        Log::Warning("screenshot " + path + " skipped: no renderer in this run");
      } else if (!backend->Screenshot(path, error)) {
        std::fprintf(stderr, "burgercorner: screenshot %s failed: %s\n", path.c_str(), error.c_str());
        exitCode = 1;
      }
    }
    for (auto it = shots.begin(); it != shots.end();) {
      if (t + 1e-9 >= it->atSeconds) {
        std::string error;
        if (!backend->Screenshot(it->path, error)) {
          std::fprintf(stderr, "burgercorner: screenshot %s failed: %s\n", it->path.c_str(), error.c_str());
          exitCode = 1;
        }
        it = shots.erase(it);
      } else {
        ++it;
      }
    }
    if (options.frames && frames >= *options.frames) break;
    if (options.seconds && t + 1e-9 >= *options.seconds) break;

    // Frame pacing to the target frame rate when running against the wall clock.
    const int target = world.GetTime().targetFrameRate;
    if (realTime && target > 0) {
      const auto frameEnd = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
      if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
  }
  if (frames > 1) {
    const double n = static_cast<double>(frames - 1);
    const double workMs = (updateSeconds + renderSeconds) * 1000 / n;
    char line[160];
    std::snprintf(line, sizeof line, "frames: %ld after the first, %.2f ms of work each (update %.2f, render %.2f): %.0f fps",
                  frames - 1, workMs, updateSeconds * 1000 / n, renderSeconds * 1000 / n,
                  workMs > 0 ? 1000 / workMs : 0.0);
    Log::Debug(line);
    // The slow frames of the world's step: one in a hundred, and the slowest (a scene load counts).
    const uint64_t below = static_cast<uint64_t>(frames - 1) * 99 / 100;
    uint64_t counted = 0;
    size_t step = 0;
    while (step + 1 < kUpdateSteps && counted + updateSteps[step] <= below) counted += updateSteps[step++];
    std::snprintf(line, sizeof line, "frames: update 99th percentile %.2f ms, slowest %.2f ms",
                  static_cast<double>(step + 1) / 100.0, static_cast<double>(slowestUpdateMs));
    Log::Debug(line);
  }
  {
    // Where the memory went: the process's peak, and the meshes' geometry kept on the CPU side.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char line[160];
    std::snprintf(line, sizeof line, "memory: peak resident %.1f MB; meshes on the CPU %.1f MB in %zu",
                  static_cast<double>(usage.ru_maxrss) / 1024.0,
                  static_cast<double>(Mesh::LiveBytes()) / (1024.0 * 1024.0), Mesh::LiveCount());
    Log::Debug(line);
    // And who holds what is resident now, the largest first (read only for a log that shows it).
    if (Log::Enabled()) {
      const auto owners = ResidentMemory::OfThisProcess(6);
      if (!owners.empty()) Log::Debug("memory: resident at the end by owner: " + ResidentMemory::Describe(owners));
    }
  }
  world.SendApplicationQuit();
  // A shot whose time never came is a failed request, not a quiet success.
  const double endedAt = world.GetTime().unscaledTime;
  for (const ScreenshotRequest& shot : shots) {
    std::fprintf(stderr, "burgercorner: no screenshot taken for %s: the run ended at %.3f s, before %.3f s\n",
                 shot.path.c_str(), endedAt, shot.atSeconds);
    exitCode = 1;
  }
  if (hooks.exitStatus) {
    if (const int status = hooks.exitStatus(); status != 0) exitCode = status;
  }
  return exitCode;
}

}  // namespace engine
