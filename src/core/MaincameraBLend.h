// Scene-data setter for the camera brain's default blend.
#pragma once

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class MaincameraBLend : public engine::Behaviour {
  ENGINE_TYPE(MaincameraBLend, engine::Behaviour)

 public:
  engine::CameraBlendDefinition definition = engine::CameraBlendDefinition::Of(engine::BlendStyle::Cut, 0);
  // Restarts the brain with this blend as its default.
  void SetCamera();
  static void Reflect(engine::TypeBuilder<MaincameraBLend>& t);
};
