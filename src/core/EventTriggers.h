// Fires scene events on its object's lifecycle moments: creation, activation, start, deactivation.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

// Passes four lifecycle callbacks on to scene events, so that scene data can attach actions to
// them. Each callback invokes its own event and no state is kept between them.
class EventTriggers : public engine::Behaviour {
  ENGINE_TYPE(EventTriggers, engine::Behaviour)

 public:
  engine::SceneEvent OnAwakeEvent;
  engine::SceneEvent OnEnableEvent;
  engine::SceneEvent OnStartEvent;
  // Registered under this plural name, unlike the other three; scene data has to spell it the same
  // way.
  engine::SceneEvent OnDisableEvents;

  void Awake() override { OnAwakeEvent.Invoke(); }
  void OnEnable() override { OnEnableEvent.Invoke(); }
  void Start() override { OnStartEvent.Invoke(); }
  void OnDisable() override { OnDisableEvents.Invoke(); }

  static void Reflect(engine::TypeBuilder<EventTriggers>& t) {
    t.Field("OnAwakeEvent", &EventTriggers::OnAwakeEvent)
        .Field("OnEnableEvent", &EventTriggers::OnEnableEvent)
        .Field("OnStartEvent", &EventTriggers::OnStartEvent)
        .Field("OnDisableEvents", &EventTriggers::OnDisableEvents);
  }
};
