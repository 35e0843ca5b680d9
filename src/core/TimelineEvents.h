// On a cut-scene's object, which is active exactly while the cut-scene runs: switching it on hands
// the camera, the characters and the HUD over; switching it off hands them back and fires the end.
#pragma once

#include <vector>

#include "core/TimelineHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"

class TimelineEvents : public engine::Behaviour {
  ENGINE_TYPE(TimelineEvents, engine::Behaviour)

 public:
  // Leave the HUD in focus (faded) when the cut-scene ends; the level releases it.
  bool FocusEnding = true;
  bool SkipAble = false;
  engine::Ref<engine::GameObject> Cameras;
  std::vector<engine::Ref<TimelineHandler>> OtherCharacters;
  engine::SceneEvent OnTimelineStart;
  engine::SceneEvent OnTimelineEnd;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<TimelineEvents>& t);

 private:
  void HandOver(bool start);
};
