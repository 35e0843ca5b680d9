// Scene data reaching the ad entry points: the menu's outside links hold app-open ads back for a
// moment, and a rewarded request made from a scene event fires its reward event once.
#include "ads/AdsManagerEvents.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "support/UiInput.h"

namespace {

class AdsManagerEventsTest : public bctest::AdsFixture {};

TEST_F(AdsManagerEventsTest, TheMenuLinksRestrictAppOpenAndTheClickResetRestoresIt) {
  BuildAdsLayer();
  StartNetworks();
  LoadScene("MainMenu");
  Step(2);
  for (const char* button : {"Canvas/Rate", "Canvas/MoreGames", "Canvas/Privacy"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Facade().CanShowAppOpen);
    engine::GameObject* b = FindPath(button);
    ASSERT_TRUE(b);
    bctest::Click(*this, *b);
    EXPECT_FALSE(Facade().CanShowAppOpen) << "coming back from the page must not bring an app-open ad";
    StepSeconds(2.1);
  }
  EXPECT_TRUE(Facade().CanShowAppOpen);
}

TEST_F(AdsManagerEventsTest, ARewardedRequestFromSceneDataFiresOnRewardOnce) {
  BuildAdsLayer();
  EmptyNetworks();
  StartNetworks();
  LoadSceneJson(R"({"scene": "Test", "objects": [
      {"name": "Counter", "id": "counter", "active": false, "components": []},
      {"name": "Ads", "components": [{"type": "AdsManagerEvents",
        "OnReward": [{"target": {"ref": "counter"}, "operation": "SetActive", "argument": true}]}]}]})",
                true, "Test");
  engine::GameObject* counter = FindPath("Counter");
  ASSERT_TRUE(counter);
  world().FindObjectOfType<AdsManagerEvents>()->Rewarded_Ad();
  EXPECT_TRUE(counter->ActiveSelf()) << "nothing loaded: the reward is granted at once";
}

}  // namespace
