// The ad countdown panel: the quiet period in game time, the slider countdown, the interstitial
// request at zero and the new cycle; nothing advances while the game is paused.
#include "ads/AdPanelHandler.h"

#include "ads/AdsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Drives the countdown panel through its cycle in simulated time and reads the outcome from the
// scene objects. Build loads a scene with a 4 s quiet period and a slider of 3, and leaves the
// networks empty so that an interstitial request becomes visible as an in-house one. The tests
// then step to either side of each deadline and compare timer, slider and panel, with a time scale
// of 0 as the paused game.
class AdPanelHandlerTest : public bctest::AdsFixture {
 protected:
  void Build() {
    BuildAdsLayer();
    EmptyNetworks();
    // Lifts the first-run hold, which would otherwise swallow the first interstitial request.
    PastFirstRun();
    // The panel starts inactive, so finding it active later shows that the handler opened it. The
    // bare handler on Second is there to be removed as a duplicate.
    LoadSceneJson(R"({"scene": "Test", "objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Panel", "id": "p", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Slider", "id": "s", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
        {"name": "Count", "id": "t", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Countdown", "components": [{"type": "AdPanelHandler", "adPanel": {"ref": "p"}, "adTimer": 4,
        "deductionSpeed": 1, "adSliderValue": 3, "adSlider": {"ref": "s", "component": "Slider"},
        "SliderCountdownTxt": {"ref": "t", "component": "Text"}}]},
      {"name": "Second", "components": [{"type": "AdPanelHandler"}]}]})");
  }
  // Dereferences without a check, so Build has to run first.
  AdPanelHandler& Handler() { return *AdPanelHandler::instance(); }
  engine::Slider& Slider() { return *FindPath("Panel/Slider")->GetComponent<engine::Slider>(); }
};

TEST_F(AdPanelHandlerTest, QuietPeriodThenCountdownThenAnInterstitialAndTheCycleStartsOver) {
  Build();
  Step(2);
  EXPECT_EQ(FindPath("Countdown")->GetComponent<AdPanelHandler>(), &Handler());
  EXPECT_EQ(FindPath("Second")->GetComponent<AdPanelHandler>(), nullptr) << "a second panel handler removes itself";
  EXPECT_FLOAT_EQ(Handler().defaultTimer, 4);
  EXPECT_FLOAT_EQ(Slider().maxValue, 3);
  EXPECT_FLOAT_EQ(Slider().Value(), 3);

  // The game is paused: neither the quiet period nor (later) the slider moves.
  engine::Time::SetTimeScale(0);
  // Five seconds exceed the quiet period of 4, so a timer that ignored the time scale would have
  // run out here.
  StepSeconds(5);
  EXPECT_NEAR(Handler().adTimer, 4, 0.05);
  engine::Time::SetTimeScale(1);
  // 3.5 s stays short of the 4 s, and the 0.6 s that follow bring the total to 4.1 s.
  StepSeconds(3.5);
  EXPECT_FALSE(FindPath("Panel")->ActiveSelf());
  StepSeconds(0.6);
  EXPECT_TRUE(FindPath("Panel")->ActiveSelf()) << "the quiet period ran out";
  EXPECT_FALSE(Handler().startTimer);
  StepSeconds(1);
  // The panel opened about 0.1 s before this last second, so roughly 1.1 has gone from 3; the
  // remaining 1.9 or so lies within the bounds and is displayed as 2.
  const float counted = Slider().Value();
  EXPECT_GT(counted, 1.7f);
  EXPECT_LT(counted, 2.0f);
  EXPECT_EQ(FindPath("Panel/Count")->GetComponent<engine::Text>()->text, "2");
  engine::Time::SetTimeScale(0);
  StepSeconds(3);
  EXPECT_FLOAT_EQ(Slider().Value(), counted) << "paused";
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(inHouse.Count("show InhouseAd"), 0);
  // Stops at the very frame of the request, so the timer is checked right after its reset; 180
  // frames cap the wait if no request comes.
  for (int i = 0; i < 180 && inHouse.Count("show InhouseAd") == 0; ++i) Step();
  EXPECT_EQ(inHouse.Count("show InhouseAd"), 1) << "the countdown's end asks for an interstitial (none loaded: in-house)";
  EXPECT_FALSE(FindPath("Panel")->ActiveSelf());
  EXPECT_TRUE(Handler().startTimer);
  EXPECT_NEAR(Handler().adTimer, 4, 0.02) << "a new quiet period";
  // The spent slider rests near 0 at 1.5 s and is full again at 2.1 s, on either side of the
  // refill.
  StepSeconds(1.5);
  EXPECT_LT(Slider().Value(), 0.1f);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(Slider().Value(), 3) << "the slider is refilled 2 s after the reset";
  EXPECT_FALSE(FindPath("Panel")->ActiveSelf());
}

TEST_F(AdPanelHandlerTest, PauseBoolHoldsTheCountdownAndHandlSliderVlaueContinuesIt) {
  Build();
  StepSeconds(4.2);
  ASSERT_TRUE(FindPath("Panel")->ActiveSelf());
  StepSeconds(0.5);
  Handler().PauseBool(true);
  const float held = Slider().Value();
  StepSeconds(2);
  EXPECT_FLOAT_EQ(Slider().Value(), held);
  EXPECT_TRUE(Handler().isPause);
  Handler().HandlSliderVlaue();
  StepSeconds(1);
  // The countdown goes on from the held value, not from 3: one second at a deductionSpeed of 1
  // takes off 1.
  EXPECT_NEAR(Slider().Value(), held - 1, 0.1);
  // StopTimer holds the quiet period of the next cycle.
  Handler().ResetAll();
  Handler().StopTimer(true);
  // A running timer would be down to about 1 after 3 s, so a value still at 4 shows the hold.
  StepSeconds(3);
  EXPECT_FALSE(FindPath("Panel")->ActiveSelf());
  EXPECT_NEAR(Handler().adTimer, 4, 1e-6);
}

}  // namespace
