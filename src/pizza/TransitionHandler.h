// Shows the transition object between two stages of the pizza task (not on the first pass).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class TransitionHandler : public engine::Behaviour {
  ENGINE_TYPE(TransitionHandler, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> InTransition;
  bool IsFirstTime = false;

  void ActivateTransition();

  static void Reflect(engine::TypeBuilder<TransitionHandler>& t);
};
