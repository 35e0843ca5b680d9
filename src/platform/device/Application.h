// The application as the operating system sees it: its identifier and product name (from
// config/app.json), opening an address in the browser or store, and the request to quit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// How a run treats the outside world.
struct ApplicationSettings {
  // Whether OpenURL hands addresses to the desktop's browser (windowed runs) or only records them.
  bool launchesBrowser = false;
};

class Application {
 public:
  // From config/app.json ("identifier", "productName"); "com.burgercorner.game" and "Burger Corner"
  // when the file or a value is missing or unreadable (the problem is logged once).
  static const std::string& Identifier();
  static const std::string& ProductName();
  // The settings file read from now on: empty restores config/app.json ($BC_CONFIG_DIR overrides the
  // folder). The file is read again on next use.
  static void SetConfigFile(const std::filesystem::path& file);

  // Opens an http, https, mailto or market address. Anything else (file:, javascript:, a program
  // path, control characters) is refused with a logged error and returns false: addresses come
  // from remote files and must never launch arbitrary programs. Every accepted address is recorded;
  // it is handed to the desktop's browser only in windowed runs.
  static bool OpenURL(const std::string& url);
  // Accepted addresses in order, since start or the last ClearOpenedURLs.
  static const std::vector<std::string>& OpenedURLs();
  static void ClearOpenedURLs();
  // Whether OpenURL launches the browser (off by default, so tests and headless runs never do).
  static void SetLaunchesBrowser(bool launches);
  // The program calls it once after parsing the command line (ApplyRunOptions does).
  static void Configure(const ApplicationSettings& settings);

  // Asks the run to end after the current frame; the runner polls QuitRequested.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
