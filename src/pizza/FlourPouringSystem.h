// The flour bag: its falling flour shows while it pours, and the second drop zone comes up once the
// bag has gone.
#pragma once

#include "pizza/PouringSystem.h"

class FlourPouringSystem : public PouringSystem {
  ENGINE_TYPE(FlourPouringSystem, PouringSystem)

 public:
  engine::Ref<engine::ParticleSystem> flour;

  void StartPouring() override;
  void DeactivateBottle() override;

  static void Reflect(engine::TypeBuilder<FlourPouringSystem>& t);
};
