// The ad façade end to end over the simulated networks: gates, the fallback with both networks
// empty, rewards, the reload cycles, app-open and banners.
#include "ads/AddsCalling.h"

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsFixture.h"
#include "platform/device/Screen.h"
#include "support/UiInput.h"

namespace {

using bctest::AdsFixture;
using engine::adsdk::AdOverlay;
using engine::adsdk::LevelPlaySdk;
using engine::adsdk::MaxSdk;

// Sends ad requests through AdsManager and the façade down to simulated LevelPlay and MAX
// networks, and observes the overlay, the analytics labels, the in-house calls and the decision
// log. Most tests build the layer, fill or empty the networks, lift the first-run hold where it
// would interfere, start the networks and then make the request. Delays pass by stepping simulated
// time, so a check can be placed just before or just after a deadline. Tests that loop over both
// networks reset the SDK simulations for each round, because those keep their state.
class AddsCallingTest : public AdsFixture {};

TEST_F(AddsCallingTest, InterstitialWithBothNetworksEmptyReloadsBothShowsInHouseAndSetsThePermitAgain) {
  BuildAdsLayer();
  EmptyNetworks();
  PastFirstRun();
  StartNetworks();
  // Start-up may already have completed cycles, so the checks below compare with these counts and
  // not with fixed numbers.
  const int maxCycles = Max().CompletedReloadCycles(), lpCycles = LevelPlay().CompletedReloadCycles();

  AdsManager::Interstitial_Ad();

  EXPECT_TRUE(Max().ReloadCycleRunning());
  EXPECT_TRUE(LevelPlay().ReloadCycleRunning());
  EXPECT_EQ(inHouse.Count("show InhouseAd"), 1);
  // Comparing whole vectors also fixes the order: the in-house event goes out before the
  // impression.
  EXPECT_EQ(analytics.labels, (std::vector<std::string>{"Inhouse_Ad_Shown", "ad_impression"}));
  EXPECT_FALSE(AdOverlay::FullScreenShowing()) << "no network ad came up";
  EXPECT_TRUE(DecisionLogged("interstitial fallback: neither network had one loaded, both reload; in-house slot InhouseAd asked"));

  // Cleared by hand so that a true value further down has to come from the end of a cycle.
  Facade().CanShowAppOpen = false;  // as any full-screen attempt leaves it
  // A cycle waits 0.2 s and then 1 s, so 1.5 s is enough for one to finish.
  StepSeconds(1.5);
  EXPECT_EQ(Max().CompletedReloadCycles(), maxCycles + 1);
  EXPECT_EQ(LevelPlay().CompletedReloadCycles(), lpCycles + 1);
  EXPECT_TRUE(Facade().CanShowAppOpen) << "the end of a reload cycle sets the app-open permit again";
}

TEST_F(AddsCallingTest, ASecondRequestSoonAfterRestartsBothReloadCyclesInsteadOfRunningThemTwice) {
  BuildAdsLayer();
  EmptyNetworks();
  PastFirstRun();
  StartNetworks();
  const int maxCycles = Max().CompletedReloadCycles(), lpCycles = LevelPlay().CompletedReloadCycles();
  AdsManager::Interstitial_Ad();
  // 0.3 s falls inside the first cycle of about 1.2 s, so the second request meets it while it
  // runs.
  StepSeconds(0.3);
  AdsManager::Interstitial_Ad();
  StepSeconds(3);
  // After 3 s two separate cycles would both have ended and added 2; an increase of 1 shows that
  // the restart replaced the first.
  EXPECT_EQ(Max().CompletedReloadCycles(), maxCycles + 1);
  EXPECT_EQ(LevelPlay().CompletedReloadCycles(), lpCycles + 1);
  // The merging concerns the reloads alone: each request still gets its in-house ad.
  EXPECT_EQ(inHouse.Count("show InhouseAd"), 2);
}

TEST_F(AddsCallingTest, TheFirstRunMissCountHoldsTheFirstInterstitialThenTheNextPassesForGood) {
  BuildAdsLayer();
  // The networks are full and PastFirstRun is left out, so an ad that fails to appear is due to
  // the hold and not to an empty network.
  FullNetworks();
  StartNetworks();
  AdsManager::Interstitial_Ad();
  EXPECT_TRUE(analytics.labels.empty()) << "a held request sends no event";
  EXPECT_FALSE(AdOverlay::FullScreenShowing());
  EXPECT_TRUE(DecisionLogged("interstitial held: first-run miss count 1 of 1"));
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Show_Ads), 0);

  // The second request stores Show_Ads as 1, the mark that the hold is over, and is itself served
  // at once.
  AdsManager::Interstitial_Ad();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Show_Ads), 1);
  EXPECT_EQ(analytics.labels, std::vector<std::string>{"ad_impression"});
  EXPECT_EQ(AdOverlay::FullScreenCaption(), "TEST AD - LevelPlay - Interstitial") << "the preferred network serves it";
  EXPECT_TRUE(DecisionLogged("interstitial shown: LevelPlay (preferred network)"));
}

TEST_F(AddsCallingTest, FiftyPercentLetsEveryOtherRequestThroughAndAdsRemovedRefusesAll) {
  BuildAdsLayer("\"Ads\": \"P50\"");
  EmptyNetworks();
  PastFirstRun();
  StartNetworks();
  std::vector<bool> passed;
  for (int i = 0; i < 6; ++i) {
    // A refused request sends no event, so growth of the label list tells whether this one passed.
    const size_t before = analytics.labels.size();
    AdsManager::Interstitial_Ad();
    passed.push_back(analytics.labels.size() > before);
  }
  EXPECT_EQ(passed, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_TRUE(DecisionLogged("interstitial refused: 50 % rule"));

  // Each key is set alone, since either is enough to remove the ads. Two requests are made because
  // the 50 % rule lets every other one through; a single refusal could be its doing.
  for (const char* key : {PrefKeys::adspur, PrefKeys::SubscriptionOffer}) {
    SCOPED_TRACE(key);
    PrefKeys::Write(key, 1);
    const size_t before = analytics.labels.size();
    AdsManager::Interstitial_Ad();
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(analytics.labels.size(), before);
    EXPECT_TRUE(DecisionLogged(std::string("interstitial refused: ads removed (") + key + ")"));
    PrefKeys::Write(key, 0);
  }
}

// A rewarded ad that completes pays exactly once, even from a network that sends its reward twice.
TEST_F(AddsCallingTest, ARewardedAdCompletedPaysOnceEvenWhenTheNetworkSendsTheRewardTwice) {
  for (const char* network : {"IronSource", "Max"}) {
    SCOPED_TRACE(network);
    // Simulated SDKs, run state and labels are put back each round, so the second network is not
    // credited with the first one's ads or events.
    Restart();
    engine::adsdk::MaxSdk::Reset();
    engine::adsdk::LevelPlaySdk::Reset();
    AddsCalling::ResetRunState();
    analytics.labels.clear();
    BuildAdsLayer(std::string("\"PrefKey\": \"") + network + "\"");
    FullNetworks();
    // Each network now reports its reward twice, so a count of 1 below shows that the second
    // report finds nothing left to pay.
    MaxSdk::Network().Settings().duplicateReward = true;
    LevelPlaySdk::Network().Settings().duplicateReward = true;
    StartNetworks();
    int paid = 0;
    // The first-run hold has not been lifted here, yet the ad comes up: rewarded requests are not
    // subject to it.
    AdsManager::Rewarded_Ad([&] { ++paid; });
    ASSERT_TRUE(AdOverlay::FullScreenShowing());
    EXPECT_NE(AdOverlay::FullScreenCaption().find("Rewarded"), std::string::npos);
    // The close button does nothing while the countdown runs.
    bctest::Click(*this, *AdOverlay::CloseButton());
    EXPECT_TRUE(AdOverlay::FullScreenShowing());
    // Outlasts the countdown, after which the same close button takes effect.
    StepSeconds(5.5);
    bctest::Click(*this, *AdOverlay::CloseButton());
    EXPECT_FALSE(AdOverlay::FullScreenShowing());
    StepSeconds(0.2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(analytics.labels, std::vector<std::string>{"ad_reward"});
    // Which network reloads depends on the round, so either one will do.
    EXPECT_TRUE(Max().ReloadCycleRunning() || LevelPlay().ReloadCycleRunning()) << "the closed ad starts a reload";
  }
}

TEST_F(AddsCallingTest, ARewardedRequestWithNothingLoadedPaysAtOnceAndALaterCallbackFindsNothing) {
  BuildAdsLayer();
  EmptyNetworks();
  StartNetworks();
  int paid = 0;
  AdsManager::Rewarded_Ad([&] { ++paid; });
  // No time is stepped between the request and this check, so the payment happens within the call
  // itself.
  EXPECT_EQ(paid, 1);
  // Plays the part of a late network callback. The first payment has used up the pending reward,
  // so the count stays at 1.
  Facade().ClaimReward();
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(DecisionLogged("rewarded fallback: neither network had one loaded, both reload; reward granted without an ad"));
}

TEST_F(AddsCallingTest, AClosedMaxInterstitialRestoresTheAppOpenPermitAboutASecondLater) {
  BuildAdsLayer("\"PrefKey\": \"Max\"");
  FullNetworks();
  PastFirstRun();
  StartNetworks();
  AdsManager::Interstitial_Ad();
  ASSERT_EQ(AdOverlay::FullScreenCaption(), "TEST AD - AppLovin MAX - Interstitial");
  // The permit is withdrawn by showing the ad, before it is closed.
  EXPECT_FALSE(Facade().CanShowAppOpen);
  bctest::Click(*this, *AdOverlay::CloseButton());
  // 1.0 s falls short of the cycle's 0.2 + 1 = 1.2 s; the 0.4 s that follow bring the total to 1.4
  // s and past it.
  StepSeconds(1.0);
  EXPECT_FALSE(Facade().CanShowAppOpen) << "the reload cycle waits 0.2 s and 1 s of game time";
  StepSeconds(0.4);
  EXPECT_TRUE(Facade().CanShowAppOpen);
}

TEST_F(AddsCallingTest, AppOpenNeedsTheFirstInterstitialAllowedAndOneCheckRunsAfterTwoQuickResumes) {
  BuildAdsLayer();
  FullNetworks();
  StartNetworks();
  Pause(true);
  Pause(false);
  StepSeconds(0.5);
  EXPECT_FALSE(AdOverlay::FullScreenShowing());
  EXPECT_TRUE(DecisionLogged("app-open refused: no interstitial has been allowed yet"));

  PastFirstRun();
  // Drops the refusal logged above, so the count at the end covers the two resumes that follow.
  AdDecisionLog::Clear();
  Pause(false);
  StepSeconds(0.1);
  Pause(false);
  // This is 0.3 s after the first resume but 0.2 s after the second. A check still tied to the
  // first would have run by now, so the empty screen shows that the second resume restarted the
  // wait.
  StepSeconds(0.2);
  EXPECT_FALSE(AdOverlay::FullScreenShowing()) << "the check waits 0.25 s after the last resume";
  StepSeconds(0.1);
  EXPECT_TRUE(AdOverlay::FullScreenShowing());
  int decisions = 0;
  // rfind with position 0 tests for a prefix, and the true result adds 1 to the count.
  for (const auto& l : AdDecisionLog::Recent()) decisions += l.rfind("ads: app-open", 0) == 0;
  EXPECT_EQ(decisions, 1);
}

TEST_F(AddsCallingTest, BannerFailsOverFromTheMaxToLevelPlayAndThenToTheInHouseTopBanner) {
  engine::Screen::SetDpi(400);  // a phone: standard-size banners
  BuildAdsLayer("\"Banner\": \"TopBanner\", \"BannerPrefKey\": \"Max\"");
  StartNetworks();
  // The pair gives the outcome of the load and its delay in seconds. MAX fails at 0.2 s, LevelPlay
  // is asked then and succeeds at about 0.4 s, in time for the check at 0.5 s.
  MaxSdk::Network().ScriptLoad(engine::adsdk::AdFormat::Banner, {false, 0.2});
  LevelPlaySdk::Network().ScriptLoad(engine::adsdk::AdFormat::Banner, {true, 0.2});
  Facade().ShowBanner();
  StepSeconds(0.5);
  EXPECT_TRUE(LevelPlaySdk::IsBannerShowing());
  EXPECT_EQ(AdOverlay::BannerCaptions(), std::vector<std::string>{"TEST BANNER - LevelPlay - standard"});

  MaxSdk::Network().ScriptLoad(engine::adsdk::AdFormat::Banner, {false, 0.2});
  LevelPlaySdk::Network().ScriptLoad(engine::adsdk::AdFormat::Banner, {false, 0.2});
  Facade().ShowBanner();
  // Two failures of 0.2 s each take about 0.4 s. The in-house banner has not been asked for at
  // 0.45 s and has been by 0.65 s.
  StepSeconds(0.45);
  EXPECT_EQ(inHouse.Count("show TopBanner"), 0);
  StepSeconds(0.2);
  EXPECT_EQ(inHouse.Count("show TopBanner"), 1);
  EXPECT_TRUE(AdOverlay::BannerCaptions().empty());

  // With fail-over off a failed banner leaves the screen without one.
  Facade().ShowFailOverBanner = false;
  MaxSdk::Network().ScriptLoad(engine::adsdk::AdFormat::Banner, {false, 0.2});
  Facade().ShowBanner();
  // Longer than the whole fail-over took above, so a late banner would have appeared.
  StepSeconds(1);
  EXPECT_TRUE(AdOverlay::BannerCaptions().empty());
  // Still the one from the previous step: the in-house banner counts as fail-over too.
  EXPECT_EQ(inHouse.Count("show TopBanner"), 1);
}

TEST_F(AddsCallingTest, WithoutInHouseSlotsTheFallbackIsLoggedAndSkipped) {
  AdSeams::SetInHouseAds(nullptr);
  BuildAdsLayer();
  EmptyNetworks();
  PastFirstRun();
  StartNetworks();
  AdsManager::Interstitial_Ad();
  EXPECT_TRUE(DecisionLogged("in-house slot InhouseAd skipped: no in-house ads in this build yet"));
  // Both events go out although no in-house ad can be shown, so the labels record the attempt.
  EXPECT_EQ(analytics.labels, (std::vector<std::string>{"Inhouse_Ad_Shown", "ad_impression"}));
}

TEST_F(AddsCallingTest, StopAndResumeTheTimeGiveBackTheScaleThatWasSet) {
  BuildAdsLayer();
  // 0.5 is the telling case: a resume that simply set the scale to 1 would pass with 1.0 alone.
  for (float scale : {0.5f, 1.0f}) {
    engine::Time::SetTimeScale(scale);
    Facade().StopTheTime();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    Facade().ResumeTheTime();
    EXPECT_EQ(engine::Time::TimeScale(), scale);
  }
}

TEST_F(AddsCallingTest, RunFunctionForDurationRepeatsInRealTimeWhileTheGameIsFrozen) {
  BuildAdsLayer();
  engine::Time::SetTimeScale(0);
  int calls = 0;
  // At a time scale of 0 a wait in game time would not end. Running for 5 s at intervals of 0.5 s
  // gives about 10 calls, and the bounds of 9 and 11 leave room for one at either end.
  Facade().StartCoroutine(Facade().RunFunctionForDuration([&] { ++calls; }, 5, 0.5f));
  StepSeconds(6);
  EXPECT_GE(calls, 9);
  EXPECT_LE(calls, 11);
}

}  // namespace

namespace {

using bctest::AdsFixture;
// These tests leave StartNetworks out, so MAX starts on the layer's own schedule: initialisation
// is asked for after 3 s and answered 0.8 s later.
class MaxStartUpTest : public AdsFixture {};

TEST_F(MaxStartUpTest, LoadAdsDuringTheFirstThreeSecondsAsksTheSdkWithoutTheInitialisationTest) {
  BuildAdsLayer();
  Step();
  Max().LoadAds();
  // Enough for the cycle's wait of 1 s, yet still well within the 3 s before initialisation, so
  // the cycle completes while the SDK is not initialised.
  StepSeconds(1.3);
  EXPECT_EQ(Max().CompletedReloadCycles(), 1) << "no 0.2 s test while the start-up is still pending";
  EXPECT_FALSE(Logged("MaxSdk Not Initialized ! Restarting Intialization"));
  EXPECT_FALSE(engine::adsdk::MaxSdk::IsInitialized());
}

TEST_F(MaxStartUpTest, LoadAdsAfterTheHandOverButBeforeTheSdkIsReadyRestartsInitialisation) {
  BuildAdsLayer();
  StepSeconds(3.1);  // initialise has been called; the SDK answers 0.8 s later
  ASSERT_FALSE(engine::adsdk::MaxSdk::IsInitialized());
  Max().LoadAds();
  // Covers the 0.2 s test: at about 3.4 s the SDK has not answered yet, as its answer is due at
  // 3.8 s.
  StepSeconds(0.3);
  EXPECT_TRUE(Logged("MaxSdk Not Initialized ! Restarting Intialization"));
  // 1.8 s have now passed since LoadAds, more than a full cycle needs, so the count of 0 is not a
  // matter of waiting longer.
  StepSeconds(1.5);
  EXPECT_EQ(Max().CompletedReloadCycles(), 0) << "that cycle loads nothing and sets no permit";
}

TEST_F(AddsCallingTest, AClickHoldsAppOpenBackForTwoSecondsOfGameTime) {
  BuildAdsLayer();
  FullNetworks();
  PastFirstRun();
  StartNetworks();
  AdsManager::RestrictAppOpen();
  Pause(true);
  Pause(false);
  // Past the 0.25 s wait of the app-open check but inside the two seconds of the restriction, so
  // the check runs and is refused.
  StepSeconds(0.5);
  EXPECT_FALSE(engine::adsdk::AdOverlay::FullScreenShowing());
  EXPECT_TRUE(DecisionLogged("app-open refused: the app-open permit is not set"));
  // 2.5 s after the click the restriction is over, and an ordinary resume brings the ad.
  StepSeconds(2);
  Pause(false);
  StepSeconds(0.5);
  EXPECT_TRUE(engine::adsdk::AdOverlay::FullScreenShowing());
}

TEST_F(AddsCallingTest, ARewardedRequestWithoutCallbackGrantsTheOnePending) {
  BuildAdsLayer();
  FullNetworks();
  StartNetworks();
  int paid = 0;
  // The callback goes straight into the shared Reward, and the request that follows brings none of
  // its own; it has to leave this one in place for the ad to pay.
  AddsCalling::Reward.Add([&] { ++paid; });
  AdsManager::Rewarded_Ad();
  ASSERT_TRUE(engine::adsdk::AdOverlay::FullScreenShowing());
  StepSeconds(5.5);
  ASSERT_TRUE(engine::adsdk::AdOverlay::CloseFullScreen());
  StepSeconds(0.2);
  EXPECT_EQ(paid, 1);
}

}  // namespace

namespace {

TEST_F(AddsCallingTest, AppOpenWithNothingLoadedFallsBackToBigOrTheRatePromptOutsideTheFirstScene) {
  BuildAdsLayer();
  EmptyNetworks();
  PastFirstRun();
  StartNetworks();
  Pause(false);
  StepSeconds(0.3);
  EXPECT_EQ(inHouse.Count("show Big"), 1);
  EXPECT_TRUE(Max().ReloadCycleRunning());
  EXPECT_TRUE(LevelPlay().ReloadCycleRunning());

  StepSeconds(2);  // the reload cycles set the permit again
  // The permit is back by now, so the refusal comes from the Big ad, which the in-house double
  // still lists as showing.
  Pause(false);
  StepSeconds(0.3);
  EXPECT_TRUE(DecisionLogged("app-open refused: an in-house full-screen ad is on screen"));
  inHouse.showing.clear();  // the player closes the Big ad
  // Switched off after the first Big ad, so a count that stays at 1 shows that no second one was
  // asked for.
  Adds::Instance()->DisableInhouse = Adds::Status::Yes;
  Pause(false);
  StepSeconds(0.3);
  EXPECT_EQ(inHouse.Count("show Big"), 1) << "in-house off: no Big slot";
  EXPECT_TRUE(DecisionLogged("app-open fallback: nothing loaded, in-house off; rate prompt instead"))
      << "the test scene is not the first scene of the build";
}

}  // namespace

namespace {

// On a phone a full-screen ad pauses the app; coming back from it must not bring an app-open ad.
TEST_F(AddsCallingTest, ReturningFromAnInterstitialNeverShowsAnAppOpenAdOnTop) {
  for (const char* network : {"IronSource", "Max"}) {
    SCOPED_TRACE(network);
    Restart();
    engine::adsdk::MaxSdk::Reset();
    engine::adsdk::LevelPlaySdk::Reset();
    AdDecisionLog::Clear();
    BuildAdsLayer(std::string("\"PrefKey\": \"") + network + "\"");
    FullNetworks();
    PastFirstRun();
    StartNetworks();
    AdsManager::Interstitial_Ad();
    ASSERT_TRUE(AdOverlay::FullScreenShowing());
    // Holds in the MAX round as well: LevelPlay is told of the pause whichever network shows the
    // ad.
    EXPECT_TRUE(LevelPlaySdk::ApplicationPaused()) << "the pause reached the LevelPlay SDK";
    bctest::Click(*this, *AdOverlay::CloseButton());
    EXPECT_FALSE(LevelPlaySdk::ApplicationPaused());
    // Covers two events in order. The app-open check 0.25 s after the return still finds the
    // permit withdrawn and refuses; the reload cycle then ends after about 1.2 s and sets the
    // permit for the next return.
    StepSeconds(3);
    EXPECT_FALSE(AdOverlay::FullScreenShowing());
    EXPECT_TRUE(DecisionLogged("app-open refused: the app-open permit is not set"));
    EXPECT_TRUE(Facade().CanShowAppOpen) << "and afterwards the next app-open may come";
  }
}

}  // namespace
