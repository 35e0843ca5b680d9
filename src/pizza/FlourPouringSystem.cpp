// FlourPouringSystem: the flour cloud and the next zone.
#include "pizza/FlourPouringSystem.h"

#include "pizza/FlourMakingTaskHandler.h"
#include "platform/core/Registrar.h"

using namespace engine;

// Adds two steps to the base container's pour: the flour particles are switched on before the base
// starts its timer, and once the base has hidden the bag, drop zone 1 is requested at scale 1.
void FlourPouringSystem::StartPouring() {
  if (ParticleSystem* f = flour.Get()) {
    f->GetGameObject().SetActive(true);
    f->Play();
  }
  PouringSystem::StartPouring();
}

void FlourPouringSystem::DeactivateBottle() {
  PouringSystem::DeactivateBottle();
  if (FlourMakingTaskHandler* task = flourMakingTaskHandler.Get()) task->ActivateDummyDropper(1, 1);
}

void FlourPouringSystem::Reflect(TypeBuilder<FlourPouringSystem>& t) { t.Field("flour", &FlourPouringSystem::flour); }

BC_REGISTER(FlourPouringSystem)
