// Command-line parsing for burgercorner.
#include "platform/app/RunOptions.h"

#include "platform/audio/Audio.h"
#include "platform/device/Application.h"
#include "platform/device/NativeDialog.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Turns the command line into a RunOptions, then passes the settings that concern audio, the
// browser and dialogs on to those modules. ParseRunOptions goes through the arguments once, left
// to right, and stops at the first bad one with a message in `error`. The number helpers accept a
// text only when all of it is a number, and each flag then applies its own range. ApplyRunOptions
// reads the finished options, so it belongs after a successful parse.
constexpr float kMinDt = 1e-4f;
constexpr float kMaxDt = 1.0f;

// `out` is written only on success. Base 10 is fixed, and trailing text fails: for "12x" strtol
// stops at the x, so `*end` is not the terminator.
bool ParseLong(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would look like a failure.
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

// Works as ParseLong does, and also refuses "inf" and "nan", which strtod reads as numbers.
// Callers can therefore compare the result with plain < and >.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

// The text is one literal joined from its lines and is kept by hand: a flag added to
// ParseRunOptions, or a changed default, needs its line here too.
const char* RunOptionsHelp() {
  return "usage: burgercorner [flags]\n"
         "  --help               this text\n"
         "  --headless           no window and no rendering (tests, automated play)\n"
         "  --offscreen          render without a display (screenshots on a machine with no X server)\n"
         "  --window WxH         window size (default 1280x720)\n"
         "  --fullscreen         fullscreen window\n"
         "  --touch              the mouse acts as a touch (phone-style play)\n"
         "  --scene NAME         first scene (default: the first scene of the build)\n"
         "  --frames N           quit after N frames\n"
         "  --seconds S          quit after S seconds of game time\n"
         "  --dt SECONDS         fixed frame time (headless default 1/60)\n"
         "  --data-dir DIR       folder for saves and preferences\n"
         "  --autoplay           the automated player plays\n"
         "  --autoplay-strict    a step of the automated player that fails ends the run with status 1\n"
         "  --autoplay-timeouts  the automated player stocks the shop and lets every customer time out\n"
         "  --autoplay-shots DIR screenshots of the day's moments into DIR (needs a renderer)\n"
         "  --level N            start on level N of the menu's list (1 = the first day)\n"
         "  --seed N             random seed, for a run that can be repeated (default: the clock)\n"
         "  --screenshot T:PATH  write a PNG at T seconds (repeatable)\n"
         "  --physics-debug      draw collider outlines\n"
         "  --quality Q          renderer quality: auto (default; low on a software rasteriser), low, high\n"
         "  --view-model FILE    show a glTF model (.glb/.gltf) on a turntable instead of the game\n"
         "  --anim NAME          the clip the model viewer plays (default: the first)\n"
         "  --log                force log output on\n"
         "  --ads-log            print why each ad request did or did not show an ad\n"
         "  --ads-panel          open the ads test panel (every ad of both networks and each in-house slot)\n"
         "  --ads-show NAME@T    press the ads test panel's button NAME at T seconds (e.g. InhouseAd@8)\n"
         "  --services URL       base address of the remote services (ad IDs, region, analytics)\n";
}

// On false, `o` may already hold values from earlier flags, so it should not be used. A repeated
// flag overwrites its earlier value, except --screenshot and --ads-show, which add to a list.
// --help does not end the parse: a bad flag after it still fails.
bool ParseRunOptions(int argc, const char* const* argv, RunOptions& o, bool& help, std::string& error) {
  help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Takes the next argument and moves `i` past it, so the loop does not read it as a flag. It is
    // taken whatever it looks like: "--frames -5" delivers "-5", which the range check then
    // refuses.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = "missing value for " + flag;
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      help = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--offscreen") {
      o.offscreen = true;
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--touch") {
      o.touch = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--autoplay-strict") {
      // The strict and timeouts variants switch autoplay on themselves, so neither needs
      // --autoplay beside it.
      o.autoplay = o.autoplayStrict = true;
    } else if (flag == "--autoplay-timeouts") {
      o.autoplay = o.autoplayTimeouts = true;
    } else if (flag == "--autoplay-shots") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "bad value for --autoplay-shots: empty path";
        return false;
      }
      o.autoplayShots = v;
    } else if (flag == "--level") {
      if (!value(v)) return false;
      long n = 0;
      // The upper bound also keeps the cast to int below from losing anything.
      if (!ParseLong(v, n) || n < 1 || n > 1000) {
        error = "bad value for --level: " + v + " (a level number from 1)";
        return false;
      }
      o.level = static_cast<int>(n);
    } else if (flag == "--log") {
      o.log = true;
    } else if (flag == "--ads-log") {
      o.adsLog = true;
    } else if (flag == "--ads-panel") {
      o.adsPanel = true;
    } else if (flag == "--ads-show") {
      if (!value(v)) return false;
      // The last '@' splits the value, so a name may contain one. "InhouseAd@8" gives the name
      // "InhouseAd" and the time 8.
      const size_t at = v.rfind('@');
      char* end = nullptr;
      const double t = at == std::string::npos ? -1 : std::strtod(v.c_str() + at + 1, &end);
      // An empty time needs its own test, since strtod reads "" as 0 with `end` at the terminator.
      // Writing !(t >= 0) rather than t < 0 refuses NaN as well.
      if (at == std::string::npos || at == 0 || at + 1 == v.size() || !end || *end != '\0' || !(t >= 0)) {
        error = "bad value for --ads-show: " + v + " (expected NAME@SECONDS)";
        return false;
      }
      // The text is stored whole, name and time together; the number parsed above serves just to
      // check it.
      o.adsShow.push_back(v);
    } else if (flag == "--services") {
      if (i + 1 >= argc) {
        error = "missing value for --services";
        return false;
      }
      o.servicesUrl = argv[++i];
      // rfind with position 0 can match only at the start, which makes it a prefix test. The
      // address is already stored in `o` at this point, even when it is then refused.
      if (o.servicesUrl.rfind("http://", 0) != 0 && o.servicesUrl.rfind("https://", 0) != 0) {
        error = "bad value for --services: " + o.servicesUrl + " (expected an http or https address)";
        return false;
      }
    } else if (flag == "--physics-debug") {
      o.physicsDebug = true;
    } else if (flag == "--window") {
      if (!value(v)) return false;
      const size_t x = v.find('x');
      long w = 0, h = 0;
      // "1280x720" splits at index 4 into 1280 and 720. A missing side is an empty text, which
      // ParseLong refuses, and so is a second 'x' in the height. The limits are tested on the long
      // values, before they are narrowed to int.
      if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384) {
        error = "bad value for --window: " + v + " (expected WxH, e.g. 1280x720)";
        return false;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (flag == "--scene") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "bad value for --scene: empty name";
        return false;
      }
      o.scene = v;
    } else if (flag == "--quality") {
      if (!value(v)) return false;
      if (v != "auto" && v != "low" && v != "high") {
        error = "bad value for --quality: " + v + " (auto, low or high)";
        return false;
      }
      o.quality = v;
    } else if (flag == "--frames") {
      if (!value(v)) return false;
      long n = 0;
      if (!ParseLong(v, n) || n < 0) {
        error = "bad value for --frames: " + v;
        return false;
      }
      o.frames = n;
    } else if (flag == "--seconds") {
      if (!value(v)) return false;
      double s = 0;
      if (!ParseDouble(v, s) || s < 0) {
        error = "bad value for --seconds: " + v;
        return false;
      }
      o.seconds = s;
    } else if (flag == "--dt") {
      if (!value(v)) return false;
      double d = 0;
      // Checked on the float that is kept: 1e-300 is a fine double but 0 as a float, and a zero
      // step would never reach --seconds.
      const float stored = ParseDouble(v, d) ? static_cast<float>(d) : 0.0f;
      // A text that does not parse was turned into 0, which lies below kMinDt, so this one test
      // covers both bad syntax and bad range.
      if (!(stored >= kMinDt && stored <= kMaxDt)) {
        error = "bad value for --dt: " + v + " (seconds, from 0.0001 to 1)";
        return false;
      }
      o.dt = stored;
    } else if (flag == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps, so "-1" would become the largest seed; a leading
      // sign is refused here instead. ParseLong would not do, as a signed long cannot hold the
      // upper half of the seed range.
      if (v.empty() || v[0] == '-' || v[0] == '+' || errno != 0 || *end != '\0') {
        error = "bad value for --seed: " + v + " (a whole number 0.." + std::to_string(UINT64_MAX) + ")";
        return false;
      }
      o.seed = static_cast<uint64_t>(n);
    } else if (flag == "--view-model" || flag == "--anim") {
      // Both flags take any non-empty text, and the flag's name picks the field it goes to.
      if (!value(v)) return false;
      if (v.empty()) {
        error = "bad value for " + flag + ": empty";
        return false;
      }
      (flag == "--anim" ? o.viewAnim : o.viewModel) = v;
    } else if (flag == "--data-dir") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "bad value for --data-dir: empty path";
        return false;
      }
      o.dataDir = v;
    } else if (flag == "--screenshot") {
      if (!value(v)) return false;
      const size_t colon = v.find(':');
      double t = 0;
      // The first colon splits, so the path may hold more of them: "2.5:out/a:b.png" means 2.5
      // seconds and the path "out/a:b.png". A colon at the very end leaves no path and is refused.
      if (colon == std::string::npos || !ParseDouble(v.substr(0, colon), t) || t < 0 || colon + 1 >= v.size()) {
        error = "bad value for --screenshot: " + v + " (expected SECONDS:PATH)";
        return false;
      }
      o.screenshots.push_back({t, v.substr(colon + 1)});
    } else {
      // Arguments without dashes end up here too, as no positional ones are taken.
      error = "unknown flag: " + flag + " (see --help)";
      return false;
    }
  }
  return true;
}

// Each setting has its own condition. Sound is given up only by --headless, so an offscreen run
// still uses the device; the browser needs a run that is neither headless nor offscreen; dialogs
// are also ruled out by autoplay and by a frame or time limit.
void ApplyRunOptions(const RunOptions& options) {
  Audio::Configure({.useDevice = !options.headless});
  Application::Configure({.launchesBrowser = !options.headless && !options.offscreen});
  // A real dialog waits for a person: never in runs that play by themselves or have no window.
  NativeDialog::SetInteractive(!options.headless && !options.offscreen && !options.autoplay && !options.seconds &&
                               !options.frames);
}

}  // namespace engine
