// Cached settings files.
#include "platform/files/Settings.h"

#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"

namespace engine {
namespace {
// Looks a setting up in two layers: overrides set by the program, then the parsed file. Load reads
// a file the first time one of its keys is needed and caches the result, even the empty object
// that stands for an unusable file, so its warning comes once until ClearCache. GetString and
// GetNumber both go through these layers, and GetAddress builds on GetString, so overrides reach
// addresses and their base too.
std::map<std::string, nlohmann::json>& Cache() {
  static std::map<std::string, nlohmann::json> cache;
  return cache;
}

std::map<std::string, std::map<std::string, std::string>>& Overrides() {
  static std::map<std::string, std::map<std::string, std::string>> overrides;
  return overrides;
}

const std::string* FindOverride(const std::string& file, const std::string& key) {
  auto& all = Overrides();
  auto f = all.find(file);
  if (f == all.end()) return nullptr;
  auto k = f->second.find(key);
  return k == f->second.end() ? nullptr : &k->second;
}

const nlohmann::json& Load(const std::string& file) {
  auto& cache = Cache();
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  nlohmann::json doc = nlohmann::json::object();
  std::string text;
  const std::string path = Settings::Folder() + "/" + file;
  if (!PersistentData::ReadFile(path, text, 1u << 20)) {
    Log::Warning("Settings file " + path + " is missing; using built-in values");
  } else {
    // The last two arguments turn exceptions off and allow comments; bad JSON then comes back as a
    // discarded value.
    doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
      Log::Warning("Settings file " + path + " is not a JSON object; using built-in values");
      doc = nlohmann::json::object();
    }
  }
  // Map entries do not move when others are added, so the returned reference holds until
  // ClearCache.
  return cache.emplace(file, std::move(doc)).first->second;
}
}  // namespace

std::string Settings::Folder() {
  if (const char* dir = std::getenv("BC_CONFIG_DIR"); dir && *dir) return dir;
  return std::string(BC_SOURCE_DIR) + "/config";
}

std::string Settings::GetString(const std::string& file, const std::string& key, const std::string& fallback) {
  if (const std::string* o = FindOverride(file, key)) return *o;
  const nlohmann::json& doc = Load(file);
  auto it = doc.find(key);
  // A value of another type counts as absent: a JSON number is not turned into text here.
  if (it == doc.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

double Settings::GetNumber(const std::string& file, const std::string& key, double fallback) {
  std::string text;
  if (const std::string* o = FindOverride(file, key)) {
    text = *o;
  } else {
    const nlohmann::json& doc = Load(file);
    auto it = doc.find(key);
    if (it == doc.end()) return fallback;
    if (it->is_number()) return it->get<double>();
    if (!it->is_string()) return fallback;
    text = it->get<std::string>();
  }
  try {
    size_t used = 0;
    const double v = std::stod(text, &used);
    // stod stops at the first character it cannot use: "12ab" gives 12 with used 2 of 4, so the
    // fallback is returned. Empty or out-of-range text throws and ends there too.
    return used == text.size() ? v : fallback;
  } catch (...) {
    return fallback;
  }
}

void Settings::SetOverride(const std::string& file, const std::string& key, const std::string& value) {
  Overrides()[file][key] = value;
}

void Settings::ClearOverrides() { Overrides().clear(); }

std::string Settings::GetAddress(const std::string& file, const std::string& key, const std::string& fallback) {
  std::string address = GetString(file, key, fallback);
  static const std::string kToken = "{services}";
  const size_t at = address.find(kToken);
  if (at == std::string::npos) return address;
  // Trailing slashes go, so "{services}/x" does not end up with two in a row.
  std::string base = GetString("services.json", "Base", "");
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) return "";  // no services configured: the feature stays off
  return address.replace(at, kToken.size(), base);
}

void Settings::ClearCache() { Cache().clear(); }

}  // namespace engine
