// Runs the game: applies the options, opens the backend, loads the first scene and drives the frame
// loop until the window closes or the frame/second limit is reached.
#pragma once

#include <functional>
#include <string>

#include "platform/app/RunOptions.h"

namespace engine {

class World;

struct RunHooks {
  // Loads the first scene into the world; false when it does not exist.
  std::function<bool(World&, const std::string& scene)> startScene;
  // Asked after the first frame, when the first scene has switched in: why it could not be loaded,
  // or empty. A non-empty answer ends the run with exit status 1.
  std::function<std::string()> startProblem;
  // Called once per frame before World::Frame (the automated player feeds input here).
  std::function<void(World&)> beforeFrame;
  // Called once after the world exists (systems, autoplay set-up).
  std::function<void(World&, const RunOptions&)> onWorldCreated;
  // Asked once the loop has ended: a non-zero value becomes the process's exit status.
  std::function<int()> exitStatus;
};

// Asks for a PNG of the next rendered frame (ignored, with a warning, in a run without a renderer).
void RequestScreenshot(const std::string& path);

// Returns the process exit code: 0, 1 when the run failed (no data folder, no window, the first
// scene cannot be loaded, a screenshot was not taken), 2 for a request that cannot work (no
// display without --offscreen/--headless, an unknown scene, screenshots headless).
int RunGame(const RunOptions& options, const RunHooks& hooks);

}  // namespace engine
