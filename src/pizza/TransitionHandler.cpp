// TransitionHandler: the stage transition switch.
#include "pizza/TransitionHandler.h"

#include "platform/core/Registrar.h"

using namespace engine;

// Switches the InTransition object on when asked, unless IsFirstTime is set; nothing in this class
// clears that flag, so it has to be changed from outside.
void TransitionHandler::ActivateTransition() {
  if (IsFirstTime) return;
  if (GameObject* g = InTransition.Get()) g->SetActive(true);
}

void TransitionHandler::Reflect(TypeBuilder<TransitionHandler>& t) {
  t.Field("InTransition", &TransitionHandler::InTransition)
      .Field("IsFirstTime", &TransitionHandler::IsFirstTime)
      .Operation("ActivateTransition", &TransitionHandler::ActivateTransition);
}

BC_REGISTER(TransitionHandler)
