// Kept for scene data that names it; it does nothing.
#pragma once

#include "platform/core/Component.h"

class ZephAdsSafeArea : public engine::Behaviour {
  ENGINE_TYPE(ZephAdsSafeArea, engine::Behaviour)

 public:
  static void Reflect(engine::TypeBuilder<ZephAdsSafeArea>&) {}
};
