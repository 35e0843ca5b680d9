// Local reminder notifications on a desktop: the pending list is kept in the data folder
// ("notifications.json"); a reminder whose time has come is shown through the desktop's
// notification service (notify-send) when one is available and delivery is on, else only logged.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct PendingNotification {
  std::string title;
  std::string body;
  double dueUnixSeconds = 0;
};

class LocalNotifications {
 public:
  // Starts the service and cancels every notification still pending.
  static void Initialize();
  // Schedules one notification `delaySeconds` from now.
  static void Schedule(const std::string& title, const std::string& body, double delaySeconds);
  static std::vector<PendingNotification> Pending();
  // Shows (and drops) the reminders that are due; the game calls it at start.
  static int DeliverDue();
  // Off by default (tests, headless runs); windowed runs switch it on.
  static void SetDesktopDelivery(bool enabled);
  static std::string FilePath();
};

}  // namespace engine
