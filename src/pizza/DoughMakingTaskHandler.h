// Turns the dough's ingredients into place one by one (a scene event names the index).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

class DoughMakingTaskHandler : public engine::Behaviour {
  ENGINE_TYPE(DoughMakingTaskHandler, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Transform>> Ingredients;
  // Local Euler angles in degrees.
  engine::Vector3 rotateTo{0, 0, 0};

  void AniamteIngrediants(int index);

  static void Reflect(engine::TypeBuilder<DoughMakingTaskHandler>& t);
};
