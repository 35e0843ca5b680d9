// The sandbox's turntable: turns its object at a steady rate; scene events can reverse it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace sandbox {

class Spinner : public engine::Behaviour {
  ENGINE_TYPE(Spinner, engine::Behaviour)

 public:
  float degreesPerSecond = 90;
  engine::Vector3 axis{0, 1, 0};
  engine::Space space = engine::Space::Self;

  void Update() override;
  // Turns the other way; bound to scene events in the sandbox.
  void Reverse() { degreesPerSecond = -degreesPerSecond; }
  void SetSpeed(float speed) { degreesPerSecond = speed; }

  static void Reflect(engine::TypeBuilder<Spinner>& t) {
    t.Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("axis", &Spinner::axis)
        .Field("space", &Spinner::space)
        .Operation("Reverse", &Spinner::Reverse)
        .Operation("SetSpeed", &Spinner::SetSpeed);
  }
};

}  // namespace sandbox
