// Puts every screen of the ad SDK stand-ins up in turn, for the "AdsShowcase" scene (screenshots
// and a quick look by hand): banners of both networks, a rewarded ad counting down, then the
// mediation debugger. Uses its own scripted loads, so it needs no ad layer and no network.
#pragma once

#include "platform/core/Component.h"

namespace engine::adsdk {

class AdSdkShowcase final : public Behaviour {
  ENGINE_TYPE(AdSdkShowcase, Behaviour)

 public:
  void Start() override;
  static void Reflect(TypeBuilder<AdSdkShowcase>& t);

 private:
  Routine Run();
};

}  // namespace engine::adsdk
