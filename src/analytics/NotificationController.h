// Starts the local-notification service (cancelling what is pending) and creates its template
// object under itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class NotificationController : public engine::Behaviour {
  ENGINE_TYPE(NotificationController, engine::Behaviour)

 public:
  static NotificationController* Instance();

  engine::Ref<engine::GameObject> NotificationsTemplate;
  float DelayInRequest = 4;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Init();

  static void Reflect(engine::TypeBuilder<NotificationController>& t);

 private:
  static inline engine::Ref<NotificationController> _Instance;
};
