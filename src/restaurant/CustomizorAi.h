// Gives a customer one of its looks each time it becomes active: one hair and one body mesh,
// each drawn uniformly from the alternatives the model carries.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class CustomizorAi : public engine::Behaviour {
  ENGINE_TYPE(CustomizorAi, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::GameObject>> Hairs;
  std::vector<engine::Ref<engine::GameObject>> Bodies;

  void OnEnable() override { Check(); }
  void Check();

  static void Reflect(engine::TypeBuilder<CustomizorAi>& t);
};
