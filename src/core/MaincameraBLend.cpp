// The default-blend setter.
#include "core/MaincameraBLend.h"

#include "core/CameraManager.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"

using namespace engine;

// Copies the configured blend into the camera manager's brain, and does nothing when either is
// absent.
void MaincameraBLend::SetCamera() {
  CameraManager* m = CameraManager::Instance();
  engine::CameraBrain* brain = m ? m->CameraBrain.Get() : nullptr;
  if (!brain) return;
  brain->SetEnabled(false);
  brain->defaultBlend = definition;
  // Comes after the assignment, and leaves the brain enabled even if it was off before.
  brain->SetEnabled(true);
}

void MaincameraBLend::Reflect(TypeBuilder<MaincameraBLend>& t) {
  t.Field("definition", &MaincameraBLend::definition).Operation("SetCamera", &MaincameraBLend::SetCamera);
}

BC_REGISTER(MaincameraBLend)
