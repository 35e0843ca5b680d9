// The reminder texts: the data asset stored as the loadable resource "Notifications"
// (assets/resources/Notifications.json).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct AppNotifications {
  std::vector<std::string> Notifications;
  // Null when the resource is missing or unreadable.
  static std::optional<AppNotifications> Load(const std::string& resourceName);
};
