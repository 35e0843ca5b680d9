// The orientation fixer of the in-house panels: the app-open layouts for a portrait tablet, a
// portrait phone and landscape, followed for 2 s after opening and then left alone; the native
// panel moves into the container of the orientation and fills it.
#include "ads/ScreenOrientation_Handler.h"

#include "ads/AdsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

class ScreenOrientation_HandlerTest : public bctest::AdsFixture {
 protected:
  ~ScreenOrientation_HandlerTest() override { engine::Screen::SetDpi(96); }
  void Build(const std::string& type) {
    BuildAdsLayer();
    LoadSceneJson(R"({"scene": "Test", "objects": [
      {"name": "Landscape", "id": "l", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Portrait", "id": "p", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Ad", "active": false, "components": [{"type": "RectTransform"}, {"type": "ScreenOrientation_Handler",
        "m_Inhouse": ")" + type + R"(", "Landscape_Container": {"ref": "l"}, "Potrait_Container": {"ref": "p"}}]}]})");
  }
  engine::RectTransform& Ad() { return *FindPath("Ad")->GetComponent<engine::RectTransform>(); }
};

TEST_F(ScreenOrientation_HandlerTest, AppOpenFollowsTheOrientationForTwoSecondsAfterOpening) {
  // A tablet held upright: 1536 x 2048 at 264 dpi (about 9.7 inches).
  engine::Screen::SetSize(1536, 2048);
  engine::Screen::SetDpi(264);
  Build("AppOpen");
  FindPath("Ad")->SetActive(true);
  Step();
  EXPECT_EQ(Ad().AnchoredPosition(), engine::Vector2(0, 250));
  EXPECT_EQ(Ad().sizeDelta, engine::Vector2(0, 600));
  engine::Screen::SetSize(2048, 1536);  // turned sideways within the 2 s
  StepSeconds(0.12);
  EXPECT_EQ(Ad().AnchoredPosition(), engine::Vector2(0, 0));
  EXPECT_EQ(Ad().sizeDelta, engine::Vector2(0, 850));
  StepSeconds(2.1);
  engine::Screen::SetSize(1536, 2048);
  StepSeconds(0.5);
  EXPECT_EQ(Ad().sizeDelta, engine::Vector2(0, 850)) << "after 2 s it is no longer adjusted";

  // A phone held upright, opened again.
  engine::Screen::SetSize(1080, 2340);
  engine::Screen::SetDpi(400);
  FindPath("Ad")->SetActive(false);
  FindPath("Ad")->SetActive(true);
  Step();
  EXPECT_EQ(Ad().AnchoredPosition(), engine::Vector2(0, 350));
  EXPECT_EQ(Ad().sizeDelta, engine::Vector2(0, 480));
}

TEST_F(ScreenOrientation_HandlerTest, TheNativePanelFillsTheContainerOfTheOrientation) {
  engine::Screen::SetSize(720, 1280);
  Build("Native");
  engine::RectTransform& ad = Ad();
  ad.GetGameObject().SetActive(true);
  Step();
  engine::GameObject* portrait = FindPath("Portrait");
  ASSERT_NE(portrait, nullptr);
  ASSERT_NE(FindPath("Portrait/Ad"), nullptr);
  EXPECT_EQ(ad.anchorMin, engine::Vector2(0, 0));
  EXPECT_EQ(ad.anchorMax, engine::Vector2(1, 1));
  EXPECT_EQ(ad.sizeDelta, engine::Vector2(0, 0));
  EXPECT_TRUE(portrait->ActiveSelf());
  EXPECT_TRUE(FindPath("Landscape")->ActiveSelf());
  EXPECT_FALSE(portrait->GetComponent<engine::Image>()->Enabled());
  engine::Screen::SetSize(1280, 720);
  StepSeconds(0.15);
  EXPECT_NE(FindPath("Landscape/Ad"), nullptr);
}

}  // namespace
