// CustomizorAi: one random hair and body per activation.
#include "restaurant/CustomizorAi.h"

#include "platform/core/Random.h"
#include "platform/core/Registrar.h"

using namespace engine;

namespace {
// Chooses a random look by hiding all alternatives in a list and showing one. Check does this
// separately for hair and body, so the two draws are independent.
void ShowOneOf(const std::vector<Ref<GameObject>>& looks) {
  for (const Ref<GameObject>& g : looks) {
    if (GameObject* o = g.Get()) o->SetActive(false);
  }
  if (looks.empty()) return;
  // The upper bound is exclusive: four looks give 0 to 3.
  const int pick = Random::Range(0, static_cast<int>(looks.size()));
  if (GameObject* o = looks[static_cast<size_t>(pick)].Get()) o->SetActive(true);
}
}  // namespace

void CustomizorAi::Check() {
  ShowOneOf(Hairs);
  ShowOneOf(Bodies);
}

void CustomizorAi::Reflect(TypeBuilder<CustomizorAi>& t) {
  t.Field("Hairs", &CustomizorAi::Hairs).Field("Bodies", &CustomizorAi::Bodies).Operation("Check", &CustomizorAi::Check);
}

BC_REGISTER(CustomizorAi)
