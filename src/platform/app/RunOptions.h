// What the command line asks of a run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
  double atSeconds = 0;  // seconds since start (unscaled game time)
  std::string path;
};

struct RunOptions {
  bool headless = false;   // no window, no GL: the null backend
  bool offscreen = false;  // render without a display (SDL's offscreen driver)
  bool fullscreen = false;
  bool touch = false;      // the mouse acts as a touch
  bool autoplay = false;
  bool autoplayStrict = false;    // the automated player ends the run with status 1 when a step fails
  bool autoplayTimeouts = false;  // the automated player stocks the shop and lets every customer wait
  std::string autoplayShots;      // folder for the automated player's screenshots of the day's moments
  int level = 0;                  // 1..: start on that level of the menu's list (0: the normal start)
  bool log = false;
  bool physicsDebug = false;
  bool adsLog = false;              // print every ad decision as it is taken
  bool adsPanel = false;            // open the ads test panel
  std::vector<std::string> adsShow;  // "NAME@SECONDS": press the ads test panel's button NAME then
  std::string servicesUrl;          // base address of the remote services (a local server in play)
  int windowWidth = 1280;
  int windowHeight = 720;
  std::string scene;                // empty: the first scene of the build
  std::optional<long> frames;       // stop after this many frames
  std::optional<double> seconds;    // stop after this much unscaled game time
  std::optional<float> dt;          // fixed frame time (headless default 1/60)
  std::optional<uint64_t> seed;     // random seed; none: from the clock
  std::string dataDir;
  std::string quality = "auto";     // renderer quality: "auto", "low" or "high"
  std::string viewModel;  // --view-model FILE: the model viewer instead of the game
  std::string viewAnim;   // --anim NAME: the clip it plays (default: the first)
  std::vector<ScreenshotRequest> screenshots;
};

// Parses argv. On a bad or unknown flag returns false with a one-line message naming it;
// `--help` sets `help`.
bool ParseRunOptions(int argc, const char* const* argv, RunOptions& out, bool& help, std::string& error);
const char* RunOptionsHelp();
// Hands each module its own settings from the command line: headless runs play into the recorder,
// and only windowed runs launch the browser. Called once after parsing, before the first world.
void ApplyRunOptions(const RunOptions& options);

}  // namespace engine
