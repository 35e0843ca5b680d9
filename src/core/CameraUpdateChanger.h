// Scene-data setter for the camera brain's update timing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class CameraUpdateChanger : public engine::Behaviour {
  ENGINE_TYPE(CameraUpdateChanger, engine::Behaviour)

 public:
  int m_UpdateMethod = 1;
  void ChangeCameraUpdateMode();
  static void Reflect(engine::TypeBuilder<CameraUpdateChanger>& t);
};
