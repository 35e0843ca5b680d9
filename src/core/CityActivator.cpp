/*
 * Switches the referenced object on once, in Awake, and does nothing when none is set.
 */
#include "core/CityActivator.h"

#include "platform/core/Registrar.h"

using namespace engine;

void CityActivator::Awake() {
  if (GameObject* g = Obj.Get()) g->SetActive(true);
}

void CityActivator::Reflect(TypeBuilder<CityActivator>& t) { t.Field("Obj", &CityActivator::Obj); }

BC_REGISTER(CityActivator)
