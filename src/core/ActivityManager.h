// Switches on the activity of the stored level and reports its completion, skip or failure;
// completing the highest unlocked level unlocks the next.
#pragma once

#include <vector>

#include "core/Activity.h"
#include "core/ActivityData.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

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
  // Whether an activity of the scene plays level `index`.
  bool HasLevel(int index) const;

  static void Reflect(engine::TypeBuilder<ActivityManager>& t);

 private:
  static inline engine::Ref<ActivityManager> _Instance;
};
