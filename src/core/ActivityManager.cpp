// The activity manager: which activity plays, and what its end means for the unlocked levels.
#include "core/ActivityManager.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "shell/PrefKeys.h"

using namespace engine;

// The first manager to wake becomes the shared instance and, if so configured, has the game
// manager's init event call NextActivity. That picks the activity for the stored level and keeps
// it in currentActivity, on which the complete, skip and fail calls act; they do nothing while it
// is empty. Unlocking a level is a separate call, NexActivityUnlock.
void ActivityManager::Awake() {
  if (!_Instance) _Instance = Ref<ActivityManager>(this);
  if (InitFromGameManager) {
    if (GameManager* gm = GameManager::Instance()) gm->m_InitAllBehavior.Add(this, &ActivityManager::Init);
  }
}

void ActivityManager::NextActivity() {
  // Everything goes off first, so switching on the chosen activity is a fresh activation even if
  // it was already running.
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
    // The first matching entry decides: with level 3 stored and entries 1, 3, 3, the third is
    // never switched on.
    return;
  }
}

void ActivityManager::CurrentActivityComplete() {
  if (::Activity* a = currentActivity.Get()) {
    a->ActivityComplete();
    if (GameManager* gm = GameManager::Instance()) gm->GoogleAnalytic(a->Name() + " Completed");
  }
}

// A skip fires the same OnComplete event as a real completion; only the analytics text differs.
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
  // With level 4 playing and 4 unlocked, this stores 5; a second call then finds 4 against 5 and
  // changes nothing. It must run before the stored level moves on, or the two no longer match.
  if (PrefKeys::Read(PrefKeys::Activity) == PrefKeys::Read(PrefKeys::UnlockLevel)) PrefKeys::Add(PrefKeys::UnlockLevel, 1);
}

bool ActivityManager::HasLevel(int index) const {
  for (const ActivityData& a : Activity) {
    // An entry whose activity reference is empty does not count as a level.
    if (a.LevelIndex == index && a.m_Activity) return true;
  }
  return false;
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

BC_REGISTER(ActivityManager)
