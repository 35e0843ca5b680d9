// The ads test panel: every button reaches the ad layer without failing, the in-house buttons show
// their slot, a timed press happens at its time, and the values list names what is in use.
#include "ads/AdsTestPanel.h"

#include "ads/AdsFixture.h"
#include "platform/core/GameObject.h"

namespace {

class AdsTestPanelTest : public bctest::AdsFixture {};

TEST_F(AdsTestPanelTest, EveryButtonWorksAndATimedPressHappensOnTime) {
  BuildAdsLayer();
  AdsTestPanel* panel = AdsTestPanel::Create(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(AdsTestPanel::Create(false), panel) << "one per run";
  StartNetworks();
  const auto names = panel->ButtonNames();
  for (const char* expected : {"MaxInterstitial", "LevelPlayRewarded", "TopBanner", "InhouseAd", "LevelAd", "BannerType", "Close"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const std::string& name : names) {
    EXPECT_TRUE(panel->Press(name)) << name;
    Step();
  }
  EXPECT_FALSE(panel->IsOpen()) << "Close closes it";
  EXPECT_EQ(Adds::Instance()->Banner, Adds::BannerType::TopBanner) << "BannerType moved None on to TopBanner";
  EXPECT_FALSE(panel->Press("NoSuchButton"));

  // No in-house manager in this world: the slot buttons only log. A press at a time:
  panel->PressAt("BannerType", engine::Time::UnscaledNow() + 1);
  StepSeconds(0.9);
  EXPECT_EQ(Adds::Instance()->Banner, Adds::BannerType::TopBanner);
  StepSeconds(0.2);
  EXPECT_EQ(Adds::Instance()->Banner, Adds::BannerType::SmartBanner);

  const std::string facts = AdsTestPanel::Facts();
  EXPECT_NE(facts.find(AddIds::AppLovinInterstitialId), std::string::npos);
  EXPECT_NE(facts.find("banner SmartBanner"), std::string::npos) << facts;
  world().Destroy(&panel->GetGameObject());
  Step();
}

}  // namespace
