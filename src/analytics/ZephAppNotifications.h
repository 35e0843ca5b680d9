// The reminder cycle: leaving the app schedules one reminder three hours ahead with a random text;
// coming back cancels every pending reminder.
#pragma once

#include <string>

#include "analytics/AppNotifications.h"
#include "platform/core/Component.h"

class ZephAppNotifications : public engine::Behaviour {
  ENGINE_TYPE(ZephAppNotifications, engine::Behaviour)

 public:
  // May stay empty in scene data; then it is loaded from the "Notifications" resource.
  AppNotifications messeges;
  std::string messege;
  int32_t index = 0;

  void OnApplicationFocus(bool focused) override;

  static void Reflect(engine::TypeBuilder<ZephAppNotifications>& t);
};
