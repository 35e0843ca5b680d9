// Asks the fading cover for a fade from scene data, and makes its own event the one the fade fires.
#pragma once

#include "core/FadingMode.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"

class FadeCall : public engine::Behaviour {
  ENGINE_TYPE(FadeCall, engine::Behaviour)

 public:
  FadingMode Mode = FadingMode::FadeOut;
  float Speed = 1;
  float wait = 1;
  engine::SceneEvent OnFadeEvent;

  // Starts the fade, then makes this component's event the one the fade fires.
  void Fade();

  static void Reflect(engine::TypeBuilder<FadeCall>& t);
};
