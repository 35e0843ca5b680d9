// Focus shots: blend in, hold, blend back, with the HUD and controls around them.
#include "core/CameraFocus.h"

#include "core/CameraManager.h"
#include "core/GameManager.h"
#include "core/PlayerTransform.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"

using namespace engine;

namespace {
// Replaces the brain's default blend, which is shared by later camera changes too; nothing here
// puts the earlier one back.
void SetBrainBlend(const CameraBlendDefinition& blend) {
  if (CameraManager* m = CameraManager::Instance()) m->BlendModeChange(blend);
}
void HudFocus(bool focus) {
  if (UIManager* ui = UIManager::Instance()) ui->Focus(focus);
}
}  // namespace

// The shot's camera starts switched off, so it cannot take the view before Focus is called.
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
  // Set before the camera is switched on, so the blend is already in place when the view changes.
  SetBrainBlend(BlendModeStart);
  if (VirtualCamera* v = VirtualCameraFocus.Get()) {
    v->GetGameObject().SetActive(true);
    v->priority = Priority;
    // The player is looked up for each shot, after the start delay, and a false flag leaves the
    // camera's own target alone.
    if (FollowPlayer) v->follow = Ref<Transform>(PlayerTransform());
    if (LookAtPlayer) v->lookAt = Ref<Transform>(PlayerTransform());
  }
  HudFocus(OffControls);
  if (StartEventDelay > 0) co_await WaitForSeconds(StartEventDelay);
  On_VirtualCameraFocus_Start.Invoke();
  // Counted from the start event, not from the moment the camera goes live. With the default
  // values the camera is switched off after 0 + 5 + 0.1 = 5.1 seconds.
  co_await WaitForSeconds(FocusTimer);
  SetBrainBlend(BlendModeEnd);
  co_await WaitForSeconds(0.1f);
  // The end blend is already set by now, but the camera stays live; the end event and the HUD are
  // left to FocusEnd.
  if (EndManually) co_return;
  ShotCameraOff();
  if (EndEventDelay > 0) co_await WaitForSeconds(EndEventDelay);
  On_VirtualCameraFocus_End.Invoke();
  // The argument is inverted: OnControls true takes the HUD out of focus, false keeps it in focus.
  HudFocus(!OnControls);
  if (GameManager* gm = GameManager::Instance()) gm->SetControlls(OnControls);
}

Routine CameraFocus::ManualEndRoutine() {
  // With DontLoosePriority set, as it is by default, the camera keeps its priority and this
  // routine does not switch it off.
  if (!DontLoosePriority) ShotCameraOff();
  if (EndEventDelay > 0) co_await WaitForSeconds(EndEventDelay);
  On_VirtualCameraFocus_End.Invoke();
  HudFocus(!OnControls);
  // Kept last because it switches off the object this routine belongs to, after the event and the
  // HUD are dealt with.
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

BC_REGISTER(CameraFocus)
