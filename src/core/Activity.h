// One playable situation of a level: where the player starts and what its scene events switch on.
// Every activity starts inactive; the activity manager switches on the level's one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"

class UIManager;

class Activity : public engine::Behaviour {
  ENGINE_TYPE(Activity, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> PlayerInitPosition;
  int Cash = 100;
  float OnInitDelayTimer = 0;
  float OnCompleteDelayTimer = 0;
  engine::SceneEvent OnInit;
  engine::SceneEvent OnComplete;
  engine::SceneEvent OnFailed;
  engine::Ref<UIManager> UI;

  void Awake() override;
  void OnEnable() override;

  void Init();
  void OnActivityInit();
  engine::Routine OnActivityInitIEnumerator(float timer);
  // Completes after `delay` seconds of scaled time.
  void ActivityComplete(float delay);
  void ActivityComplete();
  void ActivityFailed();

  static void Reflect(engine::TypeBuilder<Activity>& t);

 private:
  engine::Routine CompleteAfter(float delay);
};

struct ActivityData {
  ENGINE_RECORD(ActivityData)
  int LevelIndex = 0;
  engine::Ref<Activity> m_Activity;
  static void Reflect(engine::TypeBuilder<ActivityData>& t) {
    t.Field("LevelIndex", &ActivityData::LevelIndex).Field("m_Activity", &ActivityData::m_Activity);
  }
};

class ActivityManager : public engine::Behaviour {
  ENGINE_TYPE(ActivityManager, engine::Behaviour)

 public:
  static ActivityManager* Instance() { return _Instance.Get(); }

  bool InitFromGameManager = true;
  std::vector<ActivityData> Activity;
  engine::Ref<::Activity> currentActivity;

  void Awake() override;
  void Init() { NextActivity(); }
  // Every activity off, then the first whose level index is the stored "Activity" on.
  void NextActivity();
  void CurrentActivityComplete();
  void CurrentActivityCompleteBySkipping();
  void CurrentActivityFailed();
  // Completing the highest unlocked level unlocks the next one; replays unlock nothing.
  void NexActivityUnlock();

  static void Reflect(engine::TypeBuilder<ActivityManager>& t);

 private:
  static inline engine::Ref<ActivityManager> _Instance;
};
