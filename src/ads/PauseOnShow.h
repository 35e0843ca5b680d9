// On a panel that freezes the game while it is up: sound paused, time scale almost 0 (0.0001, so
// unscaled work still runs) and put back exactly when the panel closes.
#pragma once

#include "platform/core/Component.h"

class PauseOnShow : public engine::Behaviour {
  ENGINE_TYPE(PauseOnShow, engine::Behaviour)

 public:
  float currentTimeScale = 1;

  void OnEnable() override { PauseApp(true); }
  void OnDisable() override;
  void PauseApp(bool state);

  static void Reflect(engine::TypeBuilder<PauseOnShow>& t);
};
