// Routes named events from a character's animations to scene events (the first entry of a name).
#pragma once

#include <string>
#include <vector>

#include "core/AnimationEvents.h"
#include "platform/core/Component.h"

class AnimationEventTriggers : public engine::Behaviour {
  ENGINE_TYPE(AnimationEventTriggers, engine::Behaviour)

 public:
  std::vector<AnimationEvents> AnimationCallBacks;

  void EventTrigger(std::string str);

  static void Reflect(engine::TypeBuilder<AnimationEventTriggers>& t);
};
