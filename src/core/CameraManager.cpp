// The camera manager: the brain's blend, update timing, shakes.
#include "core/CameraManager.h"

#include "core/ClassInstance.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"

using namespace engine;

CameraManager* CameraManager::Instance() { return FindClassInstance(_Instance); }

void CameraManager::Awake() {
  // The first manager to wake keeps the slot; a later one does not replace it while it is valid.
  if (!_Instance) _Instance = Ref<CameraManager>(this);
  if (InitFromGameManager) {
    // The game manager has to exist by this point, because Start skips Init in this mode and
    // nothing else here would fill cam and gameManager.
    if (GameManager* gm = GameManager::Instance()) gm->m_InitAllBehavior.Add(this, &CameraManager::Init);
  }
}

void CameraManager::Start() {
  if (!InitFromGameManager) Init();
}

void CameraManager::Init() {
  gameManager = Ref<GameManager>(GameManager::Instance());
  cam = Ref<Camera>(Camera::Main());
}

// The blend stays as the default until the next call, so callers set one for going in and another
// for coming back.
void CameraManager::BlendModeChange(const CameraBlendDefinition& blend) {
  if (engine::CameraBrain* b = CameraBrain.Get()) b->defaultBlend = blend;
}

void CameraManager::ChangeCameraUpdateMode(int m_UpdateMethod) {
  // The number is cast without a range check, so scene data must hold a valid CameraUpdateMethod
  // value.
  if (engine::CameraBrain* b = CameraBrain.Get()) b->updateMethod = static_cast<CameraUpdateMethod>(m_UpdateMethod);
}

void CameraManager::Shake() {
  if (ImpulseSource* s = DefaultCameraShaker.Get()) s->GenerateImpulse();
}

void CameraManager::ResetCam() {
  // The identity rotation, with w given first.
  if (engine::CameraBrain* b = CameraBrain.Get()) b->GetTransform().SetRotation(Quaternion(1, 0, 0, 0));
}

void CameraManager::Reflect(TypeBuilder<CameraManager>& t) {
  t.Field("InitFromGameManager", &CameraManager::InitFromGameManager)
      .Field("CameraBrain", &CameraManager::CameraBrain)
      .Field("DefaultCameraShaker", &CameraManager::DefaultCameraShaker)
      .Operation("ChangeCameraUpdateMode", &CameraManager::ChangeCameraUpdateMode)
      .Operation("Shake", &CameraManager::Shake)
      .Operation("ResetCam", &CameraManager::ResetCam);
}

BC_REGISTER(CameraManager)
