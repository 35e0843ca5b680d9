// Switches an environment object on as soon as it is created, so content stored switched off in
// the scene data shows once its scene is loaded.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class CityActivator : public engine::Behaviour {
  ENGINE_TYPE(CityActivator, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> Obj;

  void Awake() override;
  static void Reflect(engine::TypeBuilder<CityActivator>& t);
};
