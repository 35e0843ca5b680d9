// Lets scene data call the game-facing ad entry points: buttons and scene events bind these
// operations, which forward to AdsManager. A rewarded request fires OnReward when it pays.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

class AdsManagerEvents : public engine::Behaviour {
  ENGINE_TYPE(AdsManagerEvents, engine::Behaviour)

 public:
  // Used by Interstitial_Ad_WithAdLoading, which scene events call without arguments.
  float LoadingTime = 1;
  bool ConsiderTime = true;
  // Fired once when a rewarded request made here is granted.
  engine::SceneEvent OnReward;

  void Interstitial_Ad();
  void Interstitial_Ad_WithAdLoading();
  void Rewarded_Ad();
  void Analytics(std::string str);
  void Rate_Us();
  void ShowNativeRating(bool hasProbility);
  void MoreGames();
  void RestrictAppOpen();
  void Unload_Resources();

  static void Reflect(engine::TypeBuilder<AdsManagerEvents>& t);
};
