// A no-throw zone: while something carried is inside it the throw button is withdrawn. Leaving the
// zone brings the button back only before the service has started; from then on boxes stay put.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class checkForThrower : public engine::Behaviour {
  ENGINE_TYPE(checkForThrower, engine::Behaviour)

 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<checkForThrower>&) {}
};
