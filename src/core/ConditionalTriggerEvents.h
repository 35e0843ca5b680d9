// A detachable extra event list that other objects plug into a trigger zone or an action button.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

class ConditionalTriggerEvents : public engine::Behaviour {
  ENGINE_TYPE(ConditionalTriggerEvents, engine::Behaviour)

 public:
  engine::SceneEvent OnTriggerEvent;
  void OnEvent() { OnTriggerEvent.Invoke(); }

  static void Reflect(engine::TypeBuilder<ConditionalTriggerEvents>& t) {
    t.Field("OnTriggerEvent", &ConditionalTriggerEvents::OnTriggerEvent).Operation("OnEvent", &ConditionalTriggerEvents::OnEvent);
  }
};
