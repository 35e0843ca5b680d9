// Desktop keys and gamepad buttons for the HUD's buttons: E use, R place, F flip, Q throw, Esc pause
// and resume (the keys as the settings bind them); on a pad A use, X place, Y flip, B throw, Start
// pause. A key presses the button the way a click would, and only while the button is shown. No
// key acts while a fade's cover takes the touches, a scene switch is under way or the settings
// panel is open.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class UIManager;

class HudShortcuts : public engine::Behaviour {
  ENGINE_TYPE(HudShortcuts, engine::Behaviour)

 public:
  void Update() override;
  // Whether the keys are held back now.
  static bool Blocked(const UIManager& ui);
  static void Reflect(engine::TypeBuilder<HudShortcuts>&) {}
};
