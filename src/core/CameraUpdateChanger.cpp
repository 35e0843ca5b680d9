// The update-timing setter.
#include "core/CameraUpdateChanger.h"

#include "core/CameraManager.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"

using namespace engine;

void CameraUpdateChanger::ChangeCameraUpdateMode() {
  // Passes m_UpdateMethod on as a plain number, which the manager casts to its enum; without a
  // manager the call does nothing. Changing the field alone has no effect until this runs.
  if (CameraManager* m = CameraManager::Instance()) m->ChangeCameraUpdateMode(m_UpdateMethod);
}

void CameraUpdateChanger::Reflect(TypeBuilder<CameraUpdateChanger>& t) {
  t.Field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod)
      .Operation("ChangeCameraUpdateMode", &CameraUpdateChanger::ChangeCameraUpdateMode);
}

BC_REGISTER(CameraUpdateChanger)
