// On cut-scene objects: no banner over a cut-scene while network banners are off.
#pragma once

#include "platform/core/Component.h"

class TimelineAdsController : public engine::Behaviour {
  ENGINE_TYPE(TimelineAdsController, engine::Behaviour)

 public:
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(engine::TypeBuilder<TimelineAdsController>&) {}
};
