// The flip prompt: shown when the patty is half fried; it offers the flip button, and a press
// flips the patty in the pan.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Button.h"

class FlipMe : public engine::Behaviour {
  ENGINE_TYPE(FlipMe, engine::Behaviour)

 public:
  // The button to offer; the HUD's flip button when not set.
  engine::Ref<engine::Button> Button;
  engine::SceneEvent OnButtonClick;

  // Shows the button with one listener, Events. The scene calls it when the prompt shows.
  void AssignEvents();
  // One flip: the prompt and the button go away.
  void Events();

  static void Reflect(engine::TypeBuilder<FlipMe>& t);
};
