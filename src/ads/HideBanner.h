// On a screen that must show no banner: hides banners while it is open (again every 0.5 s for the
// first 5 s, for a banner that loads late) and lets them come back when it closes.
#pragma once

#include "platform/core/Component.h"

class HideBanner : public engine::Behaviour {
  ENGINE_TYPE(HideBanner, engine::Behaviour)

 public:
  void OnEnable() override;
  void OnDisable() override;
  // Stops the repeated hiding.
  void StopHiding();

  static void Reflect(engine::TypeBuilder<HideBanner>& t);

 private:
  engine::RoutineHandle repeat_;
};
