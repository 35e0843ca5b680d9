// ZephAppNotifications: schedule on leaving, cancel on return.
#include "analytics/ZephAppNotifications.h"

#include "ads/AddIds.h"
#include "platform/core/Random.h"
#include "platform/core/Registrar.h"
#include "platform/notify/LocalNotifications.h"

using namespace engine;

// Schedules a random reminder when focus is lost and restarts the notification service when it
// returns. The texts are loaded on the first loss of focus that finds none, then kept; if there
// are still none, nothing is scheduled.
void ZephAppNotifications::OnApplicationFocus(bool focused) {
  if (focused) {
    LocalNotifications::Initialize();
    return;
  }
  if (messeges.Notifications.empty()) {
    if (auto loaded = AppNotifications::Load("Notifications")) messeges = *loaded;
  }
  if (messeges.Notifications.empty()) return;
  // With five texts the index must be 0 to 4, so this relies on Range leaving out its upper bound.
  index = Random::Range(0, static_cast<int>(messeges.Notifications.size()));
  messege = messeges.Notifications[static_cast<size_t>(index)];
  // 180 * 60.0 is 10800 seconds, or three hours.
  LocalNotifications::Schedule(AddIds::AppName, messege, 180 * 60.0);
}

void ZephAppNotifications::Reflect(TypeBuilder<ZephAppNotifications>& t) {
  t.Field("messege", &ZephAppNotifications::messege).Field("index", &ZephAppNotifications::index);
}

BC_REGISTER(ZephAppNotifications)
