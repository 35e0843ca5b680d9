// The splash screen: waits its delay, then asks the loader for the main menu.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class Splasher : public engine::Behaviour {
  ENGINE_TYPE(Splasher, engine::Behaviour)

 public:
  float Delay = 8;

  void Start() override { StartCoroutine(DoSplash()); }
  engine::Routine DoSplash();

  static void Reflect(engine::TypeBuilder<Splasher>& t) { t.Field("Delay", &Splasher::Delay); }
};
