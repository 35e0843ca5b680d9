// A consent-screen placeholder carried by the ad scenes; it has no behaviour.
#pragma once

#include "platform/core/Component.h"

class GDPRScript : public engine::Behaviour {
  ENGINE_TYPE(GDPRScript, engine::Behaviour)

 public:
  static void Reflect(engine::TypeBuilder<GDPRScript>&) {}
};
