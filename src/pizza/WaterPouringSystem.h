// The water jug: its stream hides when it stops, and the bowl's water surfaces can be switched.
#pragma once

#include <vector>

#include "pizza/PouringSystem.h"
#include "platform/core/GameObject.h"

class WaterPouringSystem : public PouringSystem {
  ENGINE_TYPE(WaterPouringSystem, PouringSystem)

 public:
  std::vector<engine::Ref<engine::GameObject>> waterMeshes;

  void StopPouring() override;
  // Hides the first water surface and shows every other one.
  void MeshesStatus();

  static void Reflect(engine::TypeBuilder<WaterPouringSystem>& t);
};
