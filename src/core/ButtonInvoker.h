// Fires a button's click as if the player pressed it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

class ButtonInvoker : public engine::Behaviour {
  ENGINE_TYPE(ButtonInvoker, engine::Behaviour)

 public:
  engine::Ref<engine::Button> Button;
  void OnClickInvokeButtton();
  static void Reflect(engine::TypeBuilder<ButtonInvoker>& t);
};
