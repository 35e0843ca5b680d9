// An activity: its start, completion and failure.
#include "core/Activity.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"

using namespace engine;

// Switching the object on runs OnEnable, which caches the UI, places the player and then fires
// OnInit after a delay. The activity ends through ActivityComplete or ActivityFailed, which fire
// their scene events but leave the object active; changing activities is left to the caller.
void Activity::Awake() { GetGameObject().SetActive(false); }

void Activity::OnEnable() {
  Init();
  OnActivityInit();
}

void Activity::Init() {
  UI = Ref<UIManager>(UIManager::Instance());
  GameManager* gm = GameManager::Instance();
  // Runs before the OnInit delay begins, so the player is already in place when those listeners
  // fire.
  if (PlayerInitPosition && gm) gm->SetPlayerPosition(PlayerInitPosition.Get());
  if (gm) gm->GoogleAnalytic(Name() + " Activity Start");
}

void Activity::OnActivityInit() { StartCoroutine(OnActivityInitIEnumerator(OnInitDelayTimer)); }

Routine Activity::OnActivityInitIEnumerator(float timer) {
  co_await WaitForSeconds(timer);
  OnInit.Invoke();
}

void Activity::ActivityComplete(float delay) { StartCoroutine(CompleteAfter(delay)); }

// The wait runs as a coroutine, so the caller of the delayed overload returns before OnComplete
// fires.
Routine Activity::CompleteAfter(float delay) {
  co_await WaitForSeconds(delay);
  ActivityComplete();
}

void Activity::ActivityComplete() {
  if (GameManager* gm = GameManager::Instance()) gm->GoogleAnalytic(Name() + " Activity Completed");
  OnComplete.Invoke();
}

void Activity::ActivityFailed() {
  // UI is filled by Init, so an activity never enabled skips the failure screen but still fires
  // OnFailed.
  if (UIManager* ui = UI.Get()) ui->MissionFailed();
  OnFailed.Invoke();
}

// ActivityComplete is registered twice, with and without a delay; the casts pick the overload.
void Activity::Reflect(TypeBuilder<Activity>& t) {
  t.Field("PlayerInitPosition", &Activity::PlayerInitPosition)
      .Field("Cash", &Activity::Cash)
      .Field("OnInitDelayTimer", &Activity::OnInitDelayTimer)
      .Field("OnCompleteDelayTimer", &Activity::OnCompleteDelayTimer)
      .Field("OnInit", &Activity::OnInit)
      .Field("OnComplete", &Activity::OnComplete)
      .Field("OnFailed", &Activity::OnFailed)
      .Operation("OnActivityInit", &Activity::OnActivityInit)
      .Operation("ActivityComplete", static_cast<void (Activity::*)()>(&Activity::ActivityComplete))
      .Operation("ActivityComplete", static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete))
      .Operation("ActivityFailed", &Activity::ActivityFailed);
}

BC_REGISTER(Activity)
