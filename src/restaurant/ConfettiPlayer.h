// A short confetti show: one burst every 0.5 s, ending the camera focus shot with the last one.
#pragma once

#include <vector>

#include "core/CameraManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class ConfettiPlayer : public engine::Behaviour {
  ENGINE_TYPE(ConfettiPlayer, engine::Behaviour)

 public:
  bool NowPlay = false;
  std::vector<engine::Ref<engine::GameObject>> particles;
  engine::Ref<CameraFocus> Focusing;
  // The next burst; not reset, so a second show ends the focus at its first step.
  int Marker = 0;

  void OnEnable() override;
  engine::Routine PlayBursts();

  static void Reflect(engine::TypeBuilder<ConfettiPlayer>& t);
};
