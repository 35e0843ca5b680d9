// A sandbox behaviour that turns its object at a steady rate; scene events can reverse it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace engine {

class Spinner : public Behaviour {
  ENGINE_TYPE(Spinner, Behaviour)

 public:
  float degreesPerSecond = 90;
  Vector3 axis{0, 1, 0};
  Space space = Space::Self;

  void Update() override;
  // Turns the other way; bound to scene events in the sandbox.
  void Reverse() { degreesPerSecond = -degreesPerSecond; }
  void SetSpeed(float speed) { degreesPerSecond = speed; }

  static void Reflect(TypeBuilder<Spinner>& t) {
    t.Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("axis", &Spinner::axis)
        .Field("space", &Spinner::space)
        .Operation("Reverse", &Spinner::Reverse)
        .Operation("SetSpeed", &Spinner::SetSpeed);
  }
};

}  // namespace engine
