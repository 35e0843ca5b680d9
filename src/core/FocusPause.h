// Pauses the day when the game window loses the focus or the app is sent to the background (the
// "Pause in background" setting, on by default). Coming back leaves the game paused: the player
// resumes it. Unlike the pause button it asks for no ad: leaving the window is not a pause the
// player chose.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class FocusPause : public engine::Behaviour {
  ENGINE_TYPE(FocusPause, engine::Behaviour)

 public:
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  // Pauses now if the day is running and the setting allows it; true if it paused.
  static bool PauseForBackground();

  static void Reflect(engine::TypeBuilder<FocusPause>&) {}
};
