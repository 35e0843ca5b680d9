// The game-facing ad entry points with and without an ad façade and an analytics sender.
#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/AdSeams.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "support/WorldFixture.h"

namespace {

struct FakeFacade : IAdsFacade {
  std::vector<std::string> calls;
  bool fail = false;
  void Note(const char* what) {
    calls.emplace_back(what);
    if (fail) throw std::runtime_error("sdk failure");
  }
  void ShowAds() override { Note("ShowAds"); }
  void ShowAdsWithADLoading(float, bool) override { Note("ShowAdsWithADLoading"); }
  void ShowRewardedAds(std::function<void()>) override { Note("ShowRewardedAds"); }
  void ShowRating() override { Note("ShowRating"); }
  void ShowNativeRating() override { Note("ShowNativeRating"); }
  void MoreGames() override { Note("MoreGames"); }
  void RestrictAppOpenOnClickedEvents() override { Note("RestrictAppOpen"); }
};

struct FakeAnalytics : IAnalyticsSender {
  std::vector<std::string> labels;
  void LogScreen(const std::string& l) override { labels.push_back(l); }
};

void CallEveryForward() {
  AdsManager::Interstitial_Ad();
  AdsManager::Interstitial_Ad_WithAdLoading(2, true);
  AdsManager::Rewarded_Ad();
  AdsManager::Rate_Us();
  AdsManager::ShowNativeRating(false);
  AdsManager::MoreGames();
  AdsManager::RestrictAppOpen();
  AdsManager::Analytics("MainMenu");
}

TEST(AdsManager, EntryPointsReturnNormallyWithNoFacadeAndNoSender) {
  AdSeams::SetFacade(nullptr);
  AdSeams::SetAnalytics(nullptr);
  EXPECT_NO_THROW(CallEveryForward());
}

TEST(AdsManager, ForwardsReachTheFacadeAndFailuresAreDiscarded) {
  FakeFacade facade;
  FakeAnalytics analytics;
  AdSeams::SetFacade(&facade);
  AdSeams::SetAnalytics(&analytics);
  CallEveryForward();
  EXPECT_EQ(facade.calls, (std::vector<std::string>{"ShowAds", "ShowAdsWithADLoading", "ShowRewardedAds", "ShowRating",
                                                     "ShowNativeRating", "MoreGames", "RestrictAppOpen"}));
  EXPECT_EQ(analytics.labels, std::vector<std::string>{"MainMenu"}) << "labels pass unchanged";
  facade.fail = true;
  EXPECT_NO_THROW(CallEveryForward());
  AdSeams::SetFacade(nullptr);
  AdSeams::SetAnalytics(nullptr);
}

// A façade that is a scene object, destroyed without clearing its seam.
class FacadeComponent : public engine::Behaviour, public FakeFacade {
  ENGINE_TYPE(FacadeComponent, engine::Behaviour)
};

using AdSeamsTest = bctest::WorldFixture;

TEST_F(AdSeamsTest, ADestroyedFacadeObjectIsNeverCalled) {
  auto* facade = world().CreateGameObject("Ads")->AddComponent<FacadeComponent>();
  AdSeams::SetFacade(facade);
  AdsManager::Interstitial_Ad();
  EXPECT_EQ(facade->calls.size(), 1u);
  world().DestroyImmediate(&facade->GetGameObject());
  EXPECT_EQ(AdSeams::Facade(), nullptr);
  EXPECT_NO_THROW(AdsManager::Interstitial_Ad());
  AdSeams::SetFacade(nullptr);
}

TEST(AdsManager, NativeRatingWithProbabilityOpensOnAboutHalfOfTheCalls) {
  FakeFacade facade;
  AdSeams::SetFacade(&facade);
  engine::Random::Seed(7);
  for (int i = 0; i < 1000; ++i) AdsManager::ShowNativeRating(true);
  EXPECT_GT(facade.calls.size(), 420u);
  EXPECT_LT(facade.calls.size(), 580u);
  AdSeams::SetFacade(nullptr);
}

TEST(AdsManager, ProbabilityCheckAtTheEnds) {
  engine::Random::Seed(11);
  int trueAtOne = 0;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(AdsManager::ProbabilityCheck(0));
    trueAtOne += AdsManager::ProbabilityCheck(1) ? 1 : 0;
  }
  EXPECT_GE(trueAtOne, 995) << "true except when the draw is exactly 1";
}

}  // namespace
