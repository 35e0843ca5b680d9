// A marker the dough's scene object may carry; it has no behaviour of its own.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class DoughShapeHandler : public engine::Behaviour {
  ENGINE_TYPE(DoughShapeHandler, engine::Behaviour)

 public:
  static void Reflect(engine::TypeBuilder<DoughShapeHandler>&) {}
};
