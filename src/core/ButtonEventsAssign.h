// Shows a push button (the HUD's action button unless another is given) and wires it to fire a
// scene event once; trigger zones call AssignEvents when the player walks in.
#pragma once

#include "core/ConditionalTriggerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Button.h"

class ButtonEventsAssign : public engine::Behaviour {
  ENGINE_TYPE(ButtonEventsAssign, engine::Behaviour)

 public:
  engine::Ref<engine::Button> Button;
  engine::SceneEvent OnButtonClick;
  engine::Ref<ConditionalTriggerEvents> ConditionalEvents;

  void AssignEvents();
  // One press fires once: the handler removes itself and hides the button.
  void Events();
  void AddConditionalEvent(ConditionalTriggerEvents* events) { ConditionalEvents = events; }
  void RemoveConditionalEvent() { ConditionalEvents.Reset(); }

  static void Reflect(engine::TypeBuilder<ButtonEventsAssign>& t);
};

// ButtonInvoker used to be declared here; code that reached it through this header still does.
#include "core/ButtonInvoker.h"
