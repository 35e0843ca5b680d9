// ButtonInvoker: a click from scene data.
#include "core/ButtonInvoker.h"

#include "platform/core/Registrar.h"

using namespace engine;

void ButtonInvoker::OnClickInvokeButtton() {
  // If Button resolves to nothing the call does nothing; otherwise the button's own onClick
  // listeners run directly, with no pointer event involved.
  if (engine::Button* b = Button.Get()) b->onClick.Invoke();
}

void ButtonInvoker::Reflect(TypeBuilder<ButtonInvoker>& t) {
  t.Field("Button", &ButtonInvoker::Button).Operation("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton);
}

BC_REGISTER(ButtonInvoker)
