// Settings of the application, address opening with its scheme check, and the quit request.
#include "platform/device/Application.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Keeps the application's settings, its record of opened addresses and the quit flag in one static
// state. Settings are read from JSON on first use and cached until SetConfigFile drops them, with
// these defaults standing in for whatever cannot be read. An address passes through Refusal first;
// an accepted one is recorded and, if launching is on, handed to SDL. Quitting only raises a flag
// that others poll.
constexpr const char* kDefaultIdentifier = "com.burgercorner.game";
constexpr const char* kDefaultProductName = "Burger Corner";
// In bytes and inclusive: 4096 is accepted, 4097 refused.
constexpr size_t kMaxUrlLength = 4096;

struct AppState {
  fs::path configFile;                                          // empty: the default location
  std::optional<std::pair<std::string, std::string>> settings;  // identifier, product name
  std::vector<std::string> opened;
  bool launchesBrowser = false;
  bool quitRequested = false;
};
AppState& State() {
  static AppState s;
  return s;
}

// A path from SetConfigFile wins over BC_CONFIG_DIR, which wins over the source folder. An
// environment variable that is set but empty counts as unset.
fs::path ConfigFile() {
  if (!State().configFile.empty()) return State().configFile;
  if (const char* dir = std::getenv("BC_CONFIG_DIR"); dir && *dir) return fs::path(dir) / "app.json";
  return fs::path(BC_SOURCE_DIR) / "config" / "app.json";
}

// A value that is present must be a non-empty string; anything else keeps the default.
void ReadText(const nlohmann::json& doc, const char* key, std::string& out, const fs::path& file) {
  // A missing key keeps the default silently; only a value of the wrong kind is logged.
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (it->is_string() && !it->get<std::string>().empty()) {
    out = it->get<std::string>();
  } else {
    Log::Error(file.string() + ": \"" + key + "\" must be a non-empty text; using \"" + out + "\"");
  }
}

const std::pair<std::string, std::string>& Settings() {
  auto& s = State().settings;
  if (s) return *s;
  // The defaults go in before the file is touched, so every early return below yields usable
  // values. It also fills the cache, so a failed read is neither repeated nor logged again.
  s.emplace(kDefaultIdentifier, kDefaultProductName);
  const fs::path file = ConfigFile();
  std::ifstream in(file);
  if (!in) {
    Log::Warning(file.string() + ": not found; using the default application identifier and name");
    return *s;
  }
  // The arguments switch exceptions off and allow comments in the JSON; a syntax error comes back
  // as a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error(file.string() + ": not a JSON object; using the default application identifier and name");
    return *s;
  }
  ReadText(doc, "identifier", s->first, file);
  ReadText(doc, "productName", s->second, file);
  return *s;
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 0x7f can be in a plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Empty when the address may be opened, else why not.
std::string Refusal(const std::string& url) {
  if (url.empty()) return "empty address";
  if (url.size() > kMaxUrlLength) return "address too long";
  // Bytes from 0x80 up pass, so UTF-8 text in an address is not refused here.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return "address contains spaces or control characters";
  }
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "address has no scheme";
  const std::string scheme = Lower(url.substr(0, colon));
  const std::string rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.rfind("//", 0) != 0 || rest.size() <= 2 || rest[2] == '/') return "web address has no host";
    return {};
  }
  if (scheme == "mailto" || scheme == "market") {
    if (rest.empty()) return "address has nothing after its scheme";
    return {};
  }
  return "scheme \"" + scheme + "\" is not http, https, mailto or market";
}

// What a refused address looks like in the log: short, one line, nothing the terminal acts on.
std::string Printable(const std::string& url) {
  std::string out;
  for (unsigned char c : url.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

}  // namespace

const std::string& Application::Identifier() { return Settings().first; }
const std::string& Application::ProductName() { return Settings().second; }

// Dropping the cache ends the life of the strings that Identifier and ProductName returned by
// reference, so callers must not hold those across this call.
void Application::SetConfigFile(const fs::path& file) {
  State().configFile = file;
  State().settings.reset();
}

bool Application::OpenURL(const std::string& url) {
  const std::string why = Refusal(url);
  if (!why.empty()) {
    Log::Error("OpenURL refused \"" + Printable(url) + "\": " + why);
    return false;
  }
  // Recorded before the launch is tried. The result tells whether the address was accepted: a
  // browser that fails to start is logged, but still gives true.
  State().opened.push_back(url);
  if (State().launchesBrowser && SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("OpenURL could not open \"" + url + "\": " + SDL_GetError());
  }
  return true;
}

const std::vector<std::string>& Application::OpenedURLs() { return State().opened; }
void Application::ClearOpenedURLs() { State().opened.clear(); }
void Application::SetLaunchesBrowser(bool launches) { State().launchesBrowser = launches; }

void Application::Configure(const ApplicationSettings& settings) { SetLaunchesBrowser(settings.launchesBrowser); }

// The flag stays raised until ClearQuitRequest, so a poll that comes late still sees it.
void Application::Quit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

}  // namespace engine
