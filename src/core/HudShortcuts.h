// Desktop keys for the HUD's buttons: E use, R place, F flip, Q throw, Esc pause and resume.
// A key presses the button the way a click would, and only while the button is shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class HudShortcuts : public engine::Behaviour {
  ENGINE_TYPE(HudShortcuts, engine::Behaviour)

 public:
  void Update() override;
  static void Reflect(engine::TypeBuilder<HudShortcuts>&) {}
};
