// DoughMakingTaskHandler: the ingredient turn.
#include "pizza/DoughMakingTaskHandler.h"

#include "platform/core/Registrar.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Eases one ingredient per call to the shared rotateTo angles over half a second; the turning
// order is simply the order of the caller's indices. An index outside the list, or an unset entry,
// does nothing.
void DoughMakingTaskHandler::AniamteIngrediants(int index) {
  if (index < 0 || index >= static_cast<int>(Ingredients.size())) return;
  if (Transform* t = Ingredients[static_cast<size_t>(index)].Get()) tween::LocalRotate(*t, rotateTo, 0.5f);
}

void DoughMakingTaskHandler::Reflect(TypeBuilder<DoughMakingTaskHandler>& t) {
  t.Field("Ingredients", &DoughMakingTaskHandler::Ingredients)
      .Field("rotateTo", &DoughMakingTaskHandler::rotateTo)
      .Operation("AniamteIngrediants", &DoughMakingTaskHandler::AniamteIngrediants);
}

BC_REGISTER(DoughMakingTaskHandler)
