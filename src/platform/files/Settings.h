// Settings files under config/ (JSON with comments): addresses, identifiers, switches. Read once
// per file and cached; a missing file or key gives the caller's default and a logged warning.
#pragma once

#include <string>

namespace engine {

class Settings {
 public:
  // `file` is a name inside the config folder ("links.json").
  static std::string GetString(const std::string& file, const std::string& key, const std::string& fallback);
  // A number, written in the file as a JSON number or as text holding one; `fallback` otherwise.
  static double GetNumber(const std::string& file, const std::string& key, double fallback);
  // Replaces one value for the rest of the run (command-line flags, tests); it wins over the file
  // and survives ClearCache. ClearOverrides drops every one.
  static void SetOverride(const std::string& file, const std::string& key, const std::string& value);
  static void ClearOverrides();
  // An address setting: "{services}" in it stands for the services base (services.json "Base"),
  // which `--services URL` points at a local server.
  static std::string GetAddress(const std::string& file, const std::string& key, const std::string& fallback);
  // The config folder: $BC_CONFIG_DIR if set, else the source tree's config/.
  static std::string Folder();
  static void ClearCache();
};

}  // namespace engine
