// Starts one cut-scene, optionally binding its camera tracks to the scene's camera brain first.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/timeline/PlayableDirector.h"

class TimelineController : public engine::Behaviour {
  ENGINE_TYPE(TimelineController, engine::Behaviour)

 public:
  bool SetPlayer = false;
  engine::Ref<engine::PlayableDirector> playableDirector;

  void Play();

  static void Reflect(engine::TypeBuilder<TimelineController>& t);
};
