// Screens around in-house ads: a native-ad screen shows the native slot (and the smart banner while
// network banners are off) and hides them when it closes, after which a late one is hidden once
// within 5 s; nothing happens with ads removed. A banner-free screen hides banners repeatedly for
// 5 s and brings them back when it closes; cut-scenes hide the banner when network banners are off.
#include "ads/NativeAdsController.h"

#include "ads/AdsFixture.h"
#include "ads/HideBanner.h"
#include "ads/NativeAdsManager.h"
#include "ads/TimelineAdsController.h"
#include "platform/core/GameObject.h"

namespace {

class NativeAdsControllerTest : public bctest::AdsFixture {
 protected:
  engine::GameObject* Screen(const std::string& component) {
    LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Manager", "components": [{"type": "NativeAdsManager"}]},
        {"name": "Screen", "active": false, "components": [{"type": ")" + component + R"("}]}]})");
    return FindPath("Screen");
  }
};

TEST_F(NativeAdsControllerTest, ANativeAdScreenShowsAndHidesTheNativeAndSmartBannerSlots) {
  BuildAdsLayer();
  engine::GameObject* screen = Screen("NativeAdsController");
  screen->SetActive(true);
  EXPECT_TRUE(Facade().CanShowNativeAd);
  EXPECT_EQ(inHouse.Count("show SmartBanner"), 1) << "network banners are off (None)";
  StepSeconds(0.15);
  EXPECT_EQ(inHouse.Count("show Native"), 1) << "0.1 s later";
  screen->SetActive(false);
  EXPECT_FALSE(Facade().CanShowNativeAd);
  EXPECT_EQ(inHouse.Count("hide Native"), 1);
  EXPECT_EQ(inHouse.Count("hide SmartBanner"), 1);
  NativeAdsManager& manager = *NativeAdsManager::Instance();
  EXPECT_TRUE(manager.CheckBanner);
  EXPECT_TRUE(manager.CheckNative);
  StepSeconds(5.1);
  EXPECT_FALSE(manager.CheckBanner) << "the watch ends 5 s after the screen closed";
  EXPECT_FALSE(manager.CheckNative);
}

TEST_F(NativeAdsControllerTest, WithAdsRemovedANativeAdScreenDoesNothing) {
  BuildAdsLayer();
  PrefKeys::Write(PrefKeys::SubscriptionOffer, 1);
  engine::GameObject* screen = Screen("NativeAdsController");
  screen->SetActive(true);
  StepSeconds(0.2);
  screen->SetActive(false);
  EXPECT_TRUE(inHouse.calls.empty());
  EXPECT_FALSE(NativeAdsManager::Instance()->CheckNative);
}

TEST_F(NativeAdsControllerTest, ABannerFreeScreenHidesBannersForFiveSecondsThenLetsThemBack) {
  BuildAdsLayer(R"("Banner": "TopBanner")");
  engine::GameObject* screen = Screen("HideBanner");
  screen->SetActive(true);
  const int first = inHouse.Count("hide TopBanner");
  EXPECT_GE(first, 1);
  StepSeconds(2.6);
  const int mid = inHouse.Count("hide TopBanner");
  EXPECT_GE(mid, first + 4) << "again every 0.5 s";
  StepSeconds(2.6);
  const int after = inHouse.Count("hide TopBanner");
  EXPECT_GE(after, first + 9);
  StepSeconds(1);  // (the settings object asks for the banner at 7 s; stay before that)
  EXPECT_EQ(inHouse.Count("hide TopBanner"), after) << "the repetition stops after 5 s";
  AdDecisionLog::Clear();
  screen->SetActive(false);
  EXPECT_TRUE(DecisionLogged("banner")) << "closing asks for the banner again";
}

TEST_F(NativeAdsControllerTest, ACutSceneHidesTheBannerWhileNetworkBannersAreOff) {
  BuildAdsLayer();
  engine::GameObject* cut = Screen("TimelineAdsController");
  cut->SetActive(true);
  cut->SetActive(false);
  EXPECT_EQ(inHouse.Count("hide TopBanner"), 1);
  Restart();
  BuildAdsLayer(R"("Banner": "SmartBanner")");
  cut = Screen("TimelineAdsController");
  cut->SetActive(true);
  cut->SetActive(false);
  EXPECT_EQ(inHouse.Count("hide TopBanner"), 1) << "with network banners on it leaves them alone";
}

}  // namespace
