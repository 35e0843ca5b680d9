// NotificationController: the template copy and the service start.
#include "analytics/NotificationController.h"

#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/notify/LocalNotifications.h"

using namespace engine;

// Creates the template object and starts the local-notification service when the component starts.
// The first instance to wake is the shared one, and it gives up that place when destroyed.
NotificationController* NotificationController::Instance() { return _Instance.Get(); }

void NotificationController::Awake() {
  if (!_Instance.Get()) _Instance = Ref<NotificationController>(this);
}

void NotificationController::OnDestroy() {
  if (_Instance.Get() == this) _Instance = {};
}

void NotificationController::Start() { Init(); }

// Also registered as an operation, and each call creates another copy of the template under this
// object. Without a template the service is still started.
void NotificationController::Init() {
  if (GameObject* t = NotificationsTemplate.Get()) World::Current().Instantiate(*t, &GetTransform());
  LocalNotifications::Initialize();
}

void NotificationController::Reflect(TypeBuilder<NotificationController>& t) {
  t.Field("NotificationsTemplate", &NotificationController::NotificationsTemplate)
      .Field("DelayInRequest", &NotificationController::DelayInRequest)
      .Operation("Init", &NotificationController::Init);
}

BC_REGISTER(NotificationController)
