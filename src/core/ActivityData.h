// One entry of the activity manager's list: the level index an activity plays at.
#pragma once

#include "core/Activity.h"
#include "platform/core/Reflection.h"

struct ActivityData {
  ENGINE_RECORD(ActivityData)
  int LevelIndex = 0;
  engine::Ref<Activity> m_Activity;
  static void Reflect(engine::TypeBuilder<ActivityData>& t) {
    t.Field("LevelIndex", &ActivityData::LevelIndex).Field("m_Activity", &ActivityData::m_Activity);
  }
};
