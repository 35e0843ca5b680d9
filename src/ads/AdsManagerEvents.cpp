// AdsManagerEvents: scene-bindable forwards to AdsManager.
#include "ads/AdsManagerEvents.h"

#include "ads/AdsManager.h"
#include "platform/core/Registrar.h"

using namespace engine;

// Scene events can bind only what Reflect registers, so these operations wrap the static
// AdsManager calls in instance methods. Failure handling stays in AdsManager: a forward whose
// façade is missing ends there without an exception reaching the scene event.
void AdsManagerEvents::Interstitial_Ad() { AdsManager::Interstitial_Ad(); }
void AdsManagerEvents::Interstitial_Ad_WithAdLoading() { AdsManager::Interstitial_Ad_WithAdLoading(LoadingTime, ConsiderTime); }

void AdsManagerEvents::Rewarded_Ad() {
  // The reward may come after this object is gone (a scene change during the ad): then nothing fires.
  Ref<AdsManagerEvents> self(this);
  // The callback holds a Ref by value rather than `this`, because the ad may pay long after this
  // method has returned.
  AdsManager::Rewarded_Ad([self] {
    if (AdsManagerEvents* e = self.Get()) e->OnReward.Invoke();
  });
}

// Takes the label by value, while AdsManager takes it by const reference.
void AdsManagerEvents::Analytics(std::string str) { AdsManager::Analytics(str); }
void AdsManagerEvents::Rate_Us() { AdsManager::Rate_Us(); }
void AdsManagerEvents::ShowNativeRating(bool hasProbility) { AdsManager::ShowNativeRating(hasProbility); }
void AdsManagerEvents::MoreGames() { AdsManager::MoreGames(); }
void AdsManagerEvents::RestrictAppOpen() { AdsManager::RestrictAppOpen(); }
void AdsManagerEvents::Unload_Resources() { AdsManager::Unload_Resources(); }

// The strings are the names under which scene data finds these fields and operations, so renaming
// one breaks the bindings that use it, even if the C++ name stays.
void AdsManagerEvents::Reflect(TypeBuilder<AdsManagerEvents>& t) {
  t.Field("LoadingTime", &AdsManagerEvents::LoadingTime)
      .Field("ConsiderTime", &AdsManagerEvents::ConsiderTime)
      .Field("OnReward", &AdsManagerEvents::OnReward)
      .Operation("Interstitial_Ad", &AdsManagerEvents::Interstitial_Ad)
      .Operation("Interstitial_Ad_WithAdLoading", &AdsManagerEvents::Interstitial_Ad_WithAdLoading)
      .Operation("Rewarded_Ad", &AdsManagerEvents::Rewarded_Ad)
      .Operation("Analytics", &AdsManagerEvents::Analytics)
      .Operation("Rate_Us", &AdsManagerEvents::Rate_Us)
      .Operation("ShowNativeRating", &AdsManagerEvents::ShowNativeRating)
      .Operation("MoreGames", &AdsManagerEvents::MoreGames)
      .Operation("RestrictAppOpen", &AdsManagerEvents::RestrictAppOpen)
      .Operation("Unload_Resources", &AdsManagerEvents::Unload_Resources);
}

BC_REGISTER(AdsManagerEvents)
