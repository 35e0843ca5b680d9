// The sandbox's pointer demo: pressing the object with the pointer makes it jump.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace sandbox {

class ClickBouncer : public engine::Behaviour {
  ENGINE_TYPE(ClickBouncer, engine::Behaviour)

 public:
  engine::Vector3 jump{0, 4, 0};
  int Presses() const { return presses_; }
  void OnPointerPressed() override;
  void OnPointerReleased() override {}

  static void Reflect(engine::TypeBuilder<ClickBouncer>& t) { t.Field("jump", &ClickBouncer::jump); }

 private:
  int presses_ = 0;
};

}  // namespace sandbox
