// Three lists of shop positions kept with the scene; nothing in the game reads them yet.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

#include <vector>

class GivingTheDataFromShop : public engine::Behaviour {
  ENGINE_TYPE(GivingTheDataFromShop, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Transform>> PositionForKetchUps;
  std::vector<engine::Ref<engine::Transform>> Mayo;
  std::vector<engine::Ref<engine::Transform>> latice;

  static void Reflect(engine::TypeBuilder<GivingTheDataFromShop>& t);
};
