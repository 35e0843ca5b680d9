// AdsManager: forwards inside a catch-all.
#include "ads/AdsManager.h"

#include <exception>
#include <stdexcept>

#include "ads/AdDecisionLog.h"
#include "ads/AdSeams.h"
#include "platform/core/Asset.h"
#include "platform/core/Random.h"

namespace {

// Runs a forward and discards whatever goes wrong in it, without a message.
template <class F>
void Guarded(F&& forward) {
  try {
    forward();
  } catch (...) {  // NOLINT(bugprone-empty-catch): failures of the ad layer never reach the game
  }
}

IAdsFacade& RequireFacade() {
  IAdsFacade* f = AdSeams::Facade();
  if (!f) throw std::runtime_error("no ad facade");
  return *f;
}

}  // namespace

void AdsManager::Interstitial_Ad() {
  // The decision log says why nothing happened; the game itself never hears of it.
  if (!AdSeams::Facade()) AdDecisionLog::Record("interstitial", "dropped: no ad façade in this run");
  Guarded([] { RequireFacade().ShowAds(); });
}

void AdsManager::Interstitial_Ad_WithAdLoading(float time, bool ConsiderTime) {
  Guarded([&] { RequireFacade().ShowAdsWithADLoading(time, ConsiderTime); });
}

void AdsManager::Rewarded_Ad(std::function<void()> m_Reward) {
  if (!AdSeams::Facade()) AdDecisionLog::Record("rewarded", "dropped: no ad façade in this run");
  Guarded([&] { RequireFacade().ShowRewardedAds(std::move(m_Reward)); });
}

void AdsManager::Analytics(const std::string& str) {
  Guarded([&] {
    IAnalyticsSender* s = AdSeams::Analytics();
    if (!s) throw std::runtime_error("no analytics sender");
    s->LogScreen(str);
  });
}

void AdsManager::Rate_Us() {
  Guarded([] { RequireFacade().ShowRating(); });
}

void AdsManager::ShowNativeRating(bool hasProbility) {
  Guarded([&] {
    if (!hasProbility || engine::Random::Value() < 0.5f) RequireFacade().ShowNativeRating();
  });
}

void AdsManager::MoreGames() {
  Guarded([] { RequireFacade().MoreGames(); });
}

void AdsManager::RestrictAppOpen() {
  Guarded([] { RequireFacade().RestrictAppOpenOnClickedEvents(); });
}

void AdsManager::Unload_Resources() { engine::AssetDatabase::ReleaseUnused(); }

bool AdsManager::ProbabilityCheck(float val) { return engine::Random::Value() < val; }
