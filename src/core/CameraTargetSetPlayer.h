// Points its virtual camera's follow and look-at at the player once the game manager exists.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

class CameraTargetSetPlayer : public engine::Behaviour {
  ENGINE_TYPE(CameraTargetSetPlayer, engine::Behaviour)

 public:
  bool SetFollow = true;
  bool SetLookAt = true;
  void OnEnable() override { StartCoroutine(WaitForPlayer()); }
  engine::Routine WaitForPlayer();
  static void Reflect(engine::TypeBuilder<CameraTargetSetPlayer>& t);
};
