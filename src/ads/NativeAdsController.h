// On a screen that carries an in-house native ad: shows it (and the smart banner when network
// banners are off) while the screen is open, hides them when it closes.
#pragma once

#include "platform/core/Component.h"

class NativeAdsController : public engine::Behaviour {
  ENGINE_TYPE(NativeAdsController, engine::Behaviour)

 public:
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(engine::TypeBuilder<NativeAdsController>&) {}
};
