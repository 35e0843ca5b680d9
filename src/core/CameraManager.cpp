// Camera manager, focus shots and camera setters.
#include "core/CameraManager.h"

#include "core/ClassInstance.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"

using namespace engine;

CameraManager* CameraManager::Instance() { return FindClassInstance(_Instance); }

void CameraManager::Awake() {
  if (!_Instance) _Instance = Ref<CameraManager>(this);
  if (InitFromGameManager) {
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

void CameraManager::BlendModeChange(const CameraBlendDefinition& blend) {
  if (engine::CameraBrain* b = CameraBrain.Get()) b->defaultBlend = blend;
}

void CameraManager::ChangeCameraUpdateMode(int m_UpdateMethod) {
  if (engine::CameraBrain* b = CameraBrain.Get()) b->updateMethod = static_cast<CameraUpdateMethod>(m_UpdateMethod);
}

void CameraManager::Shake() {
  if (ImpulseSource* s = DefaultCameraShaker.Get()) s->GenerateImpulse();
}

void CameraManager::ResetCam() {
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

namespace {
void SetBrainBlend(const CameraBlendDefinition& blend) {
  if (CameraManager* m = CameraManager::Instance()) m->BlendModeChange(blend);
}
void HudFocus(bool focus) {
  if (UIManager* ui = UIManager::Instance()) ui->Focus(focus);
}
Transform* PlayerNode() {
  GameManager* gm = GameManager::Instance();
  GameObject* p = gm ? gm->Player.Get() : nullptr;
  return p ? &p->GetTransform() : nullptr;
}
}  // namespace

void CameraFocus::Start() {
  if (VirtualCamera* v = VirtualCameraFocus.Get()) v->GetGameObject().SetActive(false);
}

void CameraFocus::Focus() { StartCoroutine(FocusRoutine()); }

// The brain blends back to the next camera once the shot's is off and out of the running.
void CameraFocus::ShotCameraOff() {
  if (VirtualCamera* v = VirtualCameraFocus.Get()) {
    v->GetGameObject().SetActive(false);
    v->priority = 0;
  }
}
void CameraFocus::FocusEnd() { StartCoroutine(ManualEndRoutine()); }

// A wait of zero seconds does not wait at all: with no delays the shot is live, and its start
// event fires, at the very call.
Routine CameraFocus::FocusRoutine() {
  if (StartDelay > 0) co_await WaitForSeconds(StartDelay);
  SetBrainBlend(BlendModeStart);
  if (VirtualCamera* v = VirtualCameraFocus.Get()) {
    v->GetGameObject().SetActive(true);
    v->priority = Priority;
    if (FollowPlayer) v->follow = Ref<Transform>(PlayerNode());
    if (LookAtPlayer) v->lookAt = Ref<Transform>(PlayerNode());
  }
  HudFocus(OffControls);
  if (StartEventDelay > 0) co_await WaitForSeconds(StartEventDelay);
  On_VirtualCameraFocus_Start.Invoke();
  co_await WaitForSeconds(FocusTimer);
  SetBrainBlend(BlendModeEnd);
  co_await WaitForSeconds(0.1f);
  if (EndManually) co_return;
  ShotCameraOff();
  if (EndEventDelay > 0) co_await WaitForSeconds(EndEventDelay);
  On_VirtualCameraFocus_End.Invoke();
  HudFocus(!OnControls);
  if (GameManager* gm = GameManager::Instance()) gm->SetControlls(OnControls);
}

Routine CameraFocus::ManualEndRoutine() {
  if (!DontLoosePriority) ShotCameraOff();
  if (EndEventDelay > 0) co_await WaitForSeconds(EndEventDelay);
  On_VirtualCameraFocus_End.Invoke();
  HudFocus(!OnControls);
  if (DisableAtEnd) GetGameObject().SetActive(false);
}

void CameraFocus::Reflect(TypeBuilder<CameraFocus>& t) {
  t.Field("FocusTimer", &CameraFocus::FocusTimer)
      .Field("Priority", &CameraFocus::Priority)
      .Field("BlendModeStart", &CameraFocus::BlendModeStart)
      .Field("BlendModeEnd", &CameraFocus::BlendModeEnd)
      .Field("OffControls", &CameraFocus::OffControls)
      .Field("OnControls", &CameraFocus::OnControls)
      .Field("StartDelay", &CameraFocus::StartDelay)
      .Field("StartEventDelay", &CameraFocus::StartEventDelay)
      .Field("EndEventDelay", &CameraFocus::EndEventDelay)
      .Field("EndManually", &CameraFocus::EndManually)
      .Field("VirtualCameraFocus", &CameraFocus::VirtualCameraFocus)
      .Field("FollowPlayer", &CameraFocus::FollowPlayer)
      .Field("LookAtPlayer", &CameraFocus::LookAtPlayer)
      .Field("DisableAtEnd", &CameraFocus::DisableAtEnd)
      .Field("DontLoosePriority", &CameraFocus::DontLoosePriority)
      .Field("On_VirtualCameraFocus_Start", &CameraFocus::On_VirtualCameraFocus_Start)
      .Field("On_VirtualCameraFocus_End", &CameraFocus::On_VirtualCameraFocus_End)
      .Operation("Focus", &CameraFocus::Focus)
      .Operation("FocusEnd", &CameraFocus::FocusEnd);
}

void CameraUpdateChanger::ChangeCameraUpdateMode() {
  if (CameraManager* m = CameraManager::Instance()) m->ChangeCameraUpdateMode(m_UpdateMethod);
}

void CameraUpdateChanger::Reflect(TypeBuilder<CameraUpdateChanger>& t) {
  t.Field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod)
      .Operation("ChangeCameraUpdateMode", &CameraUpdateChanger::ChangeCameraUpdateMode);
}

Routine CameraTargetSetPlayer::WaitForPlayer() {
  while (!GameManager::Instance()) co_await NextFrame();
  VirtualCamera* v = GetComponent<VirtualCamera>();
  Transform* body = PlayerNode();
  if (!v || !body) co_return;
  if (SetFollow) v->follow = Ref<Transform>(body);
  if (SetLookAt) v->lookAt = Ref<Transform>(body);
}

void CameraTargetSetPlayer::Reflect(TypeBuilder<CameraTargetSetPlayer>& t) {
  t.Field("SetFollow", &CameraTargetSetPlayer::SetFollow).Field("SetLookAt", &CameraTargetSetPlayer::SetLookAt);
}

void MaincameraBLend::SetCamera() {
  CameraManager* m = CameraManager::Instance();
  engine::CameraBrain* brain = m ? m->CameraBrain.Get() : nullptr;
  if (!brain) return;
  brain->SetEnabled(false);
  brain->defaultBlend = definition;
  brain->SetEnabled(true);
}

void MaincameraBLend::Reflect(TypeBuilder<MaincameraBLend>& t) {
  t.Field("definition", &MaincameraBLend::definition).Operation("SetCamera", &MaincameraBLend::SetCamera);
}
