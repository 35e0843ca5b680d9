// Cached settings files.
#include "platform/files/Settings.h"

#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"

namespace engine {
namespace {
std::map<std::string, nlohmann::json>& Cache() {
  static std::map<std::string, nlohmann::json> cache;
  return cache;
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
    doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
      Log::Warning("Settings file " + path + " is not a JSON object; using built-in values");
      doc = nlohmann::json::object();
    }
  }
  return cache.emplace(file, std::move(doc)).first->second;
}
}  // namespace

std::string Settings::Folder() {
  if (const char* dir = std::getenv("BC_CONFIG_DIR"); dir && *dir) return dir;
  return std::string(BC_SOURCE_DIR) + "/config";
}

std::string Settings::GetString(const std::string& file, const std::string& key, const std::string& fallback) {
  const nlohmann::json& doc = Load(file);
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

void Settings::ClearCache() { Cache().clear(); }

}  // namespace engine
