// WaterPouringSystem: the stream and the water surfaces.
#include "pizza/WaterPouringSystem.h"

#include "platform/core/Registrar.h"

using namespace engine;

// Hides the stream's object before running the base class's own stop, and separately switches the
// bowl's surfaces so that index 0 is off and the others are on, skipping empty references.
void WaterPouringSystem::StopPouring() {
  if (ParticleSystem* p = pouringParticle.Get()) p->GetGameObject().SetActive(false);
  PouringSystem::StopPouring();
}

void WaterPouringSystem::MeshesStatus() {
  for (size_t i = 0; i < waterMeshes.size(); ++i) {
    if (GameObject* g = waterMeshes[i].Get()) g->SetActive(i != 0);
  }
}

void WaterPouringSystem::Reflect(TypeBuilder<WaterPouringSystem>& t) {
  t.Field("waterMeshes", &WaterPouringSystem::waterMeshes).Operation("MeshesStatus", &WaterPouringSystem::MeshesStatus);
}

BC_REGISTER(WaterPouringSystem)
