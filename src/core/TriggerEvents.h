// Scene events fired when tagged colliders enter or leave a trigger volume. A base class: the
// pizza task's drop zones override its handlers.
#pragma once

#include <string>
#include <vector>

#include "core/ConditionalTriggerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"

class TriggerEvents : public engine::Behaviour {
  ENGINE_TYPE(TriggerEvents, engine::Behaviour)

 public:
  std::vector<std::string> TriggerTags;
  engine::SceneEvent OnTriggerEnterEvent;
  engine::SceneEvent OnTriggerExitEvent;
  engine::Ref<ConditionalTriggerEvents> OnEnterConditionalEvents;
  engine::Ref<ConditionalTriggerEvents> OnExitConditionalEvents;

  void OnTriggerEnter(engine::Collider& other) override { OnEnter(other); }
  void OnTriggerExit(engine::Collider& other) override { OnExit(other); }

  // Overridable, in this order: the enter handler, the exit handler, the tag test.
  virtual void OnEnter(engine::Collider& other);
  virtual void OnExit(engine::Collider& other);
  virtual bool CheckTags(engine::Collider& other, const std::string& tag);

  void AddOnEnterConditionalEvent(ConditionalTriggerEvents* events) { OnEnterConditionalEvents = events; }
  void AddOnExitConditionalEvent(ConditionalTriggerEvents* events) { OnExitConditionalEvents = events; }
  void RemoveOnEnterConditionalEvent() { OnEnterConditionalEvents.Reset(); }
  void RemoveOnExitConditionalEvent() { OnExitConditionalEvents.Reset(); }

  static void Reflect(engine::TypeBuilder<TriggerEvents>& t);
};
