// AppNotifications: reads the reminder texts resource.
#include "analytics/AppNotifications.h"

#include <nlohmann/json.hpp>

#include "platform/files/PersistentData.h"
#include "platform/scene/SceneCatalog.h"

// Loads a list of texts from a JSON resource, going from name check to file read, parse and copy.
// A failure in the first three steps gives nullopt, while an object without a "Notifications"
// array gives an asset with an empty list.
std::optional<AppNotifications> AppNotifications::Load(const std::string& resourceName) {
  for (char c : resourceName) {
    // The cast matters because isalnum is undefined for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
  }
  std::string text;
  const auto path = engine::SceneCatalog::AssetsRoot() / "resources" / (resourceName + ".json");
  if (!engine::PersistentData::ReadFile(path.string(), text, 1u << 20)) return std::nullopt;
  // Exceptions are off and comments are allowed; malformed text gives a discarded value, which
  // fails the object test below.
  const auto j = nlohmann::json::parse(text, nullptr, false, true);
  if (!j.is_object()) return std::nullopt;
  AppNotifications asset;
  if (auto it = j.find("Notifications"); it != j.end() && it->is_array()) {
    for (const auto& e : *it) {
      if (e.is_string()) asset.Notifications.push_back(e.get<std::string>());
    }
  }
  return asset;
}
