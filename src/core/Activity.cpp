// Activities and the activity manager.
#include "core/Activity.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "shell/PrefKeys.h"

using namespace engine;

void Activity::Awake() { GetGameObject().SetActive(false); }

void Activity::OnEnable() {
  Init();
  OnActivityInit();
}

void Activity::Init() {
  UI = Ref<UIManager>(UIManager::Instance());
  GameManager* gm = GameManager::Instance();
  if (PlayerInitPosition && gm) gm->SetPlayerPosition(PlayerInitPosition.Get());
  if (gm) gm->GoogleAnalytic(Name() + " Activity Start");
}

void Activity::OnActivityInit() { StartCoroutine(OnActivityInitIEnumerator(OnInitDelayTimer)); }

Routine Activity::OnActivityInitIEnumerator(float timer) {
  co_await WaitForSeconds(timer);
  OnInit.Invoke();
}

void Activity::ActivityComplete(float delay) { StartCoroutine(CompleteAfter(delay)); }

Routine Activity::CompleteAfter(float delay) {
  co_await WaitForSeconds(delay);
  ActivityComplete();
}

void Activity::ActivityComplete() {
  if (GameManager* gm = GameManager::Instance()) gm->GoogleAnalytic(Name() + " Activity Completed");
  OnComplete.Invoke();
}

void Activity::ActivityFailed() {
  if (UIManager* ui = UI.Get()) ui->MissionFailed();
  OnFailed.Invoke();
}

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

void ActivityManager::Awake() {
  if (!_Instance) _Instance = Ref<ActivityManager>(this);
  if (InitFromGameManager) {
    if (GameManager* gm = GameManager::Instance()) gm->m_InitAllBehavior.Add(this, &ActivityManager::Init);
  }
}

void ActivityManager::NextActivity() {
  for (const ActivityData& a : Activity) {
    if (::Activity* act = a.m_Activity.Get()) act->GetGameObject().SetActive(false);
  }
  const int level = PrefKeys::Read(PrefKeys::Activity);
  for (const ActivityData& a : Activity) {
    if (a.LevelIndex != level) continue;
    if (::Activity* act = a.m_Activity.Get()) {
      act->GetGameObject().SetActive(true);
      currentActivity = Ref<::Activity>(act);
    }
    return;
  }
}

void ActivityManager::CurrentActivityComplete() {
  if (::Activity* a = currentActivity.Get()) {
    a->ActivityComplete();
    if (GameManager* gm = GameManager::Instance()) gm->GoogleAnalytic(a->Name() + " Completed");
  }
}

void ActivityManager::CurrentActivityCompleteBySkipping() {
  if (::Activity* a = currentActivity.Get()) {
    a->ActivityComplete();
    if (GameManager* gm = GameManager::Instance()) gm->GoogleAnalytic(a->Name() + " Skipped");
  }
}

void ActivityManager::CurrentActivityFailed() {
  if (::Activity* a = currentActivity.Get()) {
    a->ActivityFailed();
    if (GameManager* gm = GameManager::Instance()) gm->GoogleAnalytic(a->Name() + " Failed");
  }
}

void ActivityManager::NexActivityUnlock() {
  if (PrefKeys::Read(PrefKeys::Activity) == PrefKeys::Read(PrefKeys::UnlockLevel)) PrefKeys::Add(PrefKeys::UnlockLevel, 1);
}

void ActivityManager::Reflect(TypeBuilder<ActivityManager>& t) {
  t.Field("InitFromGameManager", &ActivityManager::InitFromGameManager)
      .Field("Activity", &ActivityManager::Activity)
      .Operation("NextActivity", &ActivityManager::NextActivity)
      .Operation("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete)
      .Operation("CurrentActivityCompleteBySkipping", &ActivityManager::CurrentActivityCompleteBySkipping)
      .Operation("CurrentActivityFailed", &ActivityManager::CurrentActivityFailed)
      .Operation("NexActivityUnlock", &ActivityManager::NexActivityUnlock);
}
