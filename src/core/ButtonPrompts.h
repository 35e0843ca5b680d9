// The small badges on the HUD's buttons that say which key or pad button presses them: the bound
// keys on a desktop, A X Y B and Start (in the pad's colours) once a gamepad is in use, nothing
// in phone-style play, where a thumb presses the buttons themselves.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

class ButtonPrompts : public engine::Behaviour {
  ENGINE_TYPE(ButtonPrompts, engine::Behaviour)

 public:
  // The badges' labels, in the order use, place, flip, throw, pause. Each label's parent is its
  // badge (an Image), which is hidden in phone-style play.
  std::vector<engine::Ref<engine::Text>> Prompts;

  void Update() override;
  // What the badge of the given slot (0 use .. 4 pause) reads for a device.
  static std::string PromptFor(int slot, engine::InputDevice device);

  static void Reflect(engine::TypeBuilder<ButtonPrompts>& t);

 private:
  int shownVersion_ = -1;
  int shownDevice_ = -1;
};
