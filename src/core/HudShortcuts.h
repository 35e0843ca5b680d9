// Desktop keys for the HUD's buttons: E use, R place, F flip, Q throw, Esc pause and resume.
// A key presses the button the way a click would, and only while the button is shown. No key acts
// while a fade's cover takes the touches or a scene switch is under way.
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
