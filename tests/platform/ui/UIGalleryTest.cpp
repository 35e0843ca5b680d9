// The UI gallery scene, played with the mouse as a player would: buttons, the slider driving the
// ring, the scroll list behind its mask, and the nested half-opacity groups.
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include "UiTestKit.h"
#include <gtest/gtest.h>

namespace {

using engine::Vector2;
using engine::Vector3;

class Gallery : public uitest::UiFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadScene("UIGallery").IsValid());
    Step();
  }
  engine::GameObject* Find(const std::string& path) {
    engine::GameObject* g = FindPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  // Where a widget is on screen: the centre of its rectangle.
  Vector2 CentreOf(const std::string& path) {
    Vector3 c[4];
    Find(path)->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return Vector2(c[0] + c[2]) * 0.5f;
  }
  std::string ClickLabel() {
    return Find("Canvas/ButtonsCard/ClickLabel")->GetComponent<engine::Text>()->text;
  }
};

TEST_F(Gallery, ButtonsAnswerClicksUnlessLocked) {
  EXPECT_EQ(ClickLabel(), "Tap a button");
  MouseClick(CentreOf("Canvas/ButtonsCard/PlayButton"));
  EXPECT_EQ(engine::StripRichText(ClickLabel()), "Play was pressed");
  MouseClick(CentreOf("Canvas/ButtonsCard/LockedButton"));
  EXPECT_EQ(engine::StripRichText(ClickLabel()), "Play was pressed");
  Tap(0, CentreOf("Canvas/ButtonsCard/ShopButton"));
  EXPECT_EQ(engine::StripRichText(ClickLabel()), "Shop was pressed");
}

TEST_F(Gallery, TheSliderDrivesTheRing) {
  auto* ring = Find("Canvas/ProgressCard/Ring/RingFill")->GetComponent<engine::Image>();
  auto* slider = Find("Canvas/ProgressCard/VolumeSlider")->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
  const Vector2 handle = CentreOf("Canvas/ProgressCard/VolumeSlider/HandleArea/Handle");
  const Vector2 track = CentreOf("Canvas/ProgressCard/VolumeSlider/HandleArea");
  MouseDrag(handle, track, 5);  // to the middle
  EXPECT_NEAR(slider->Value(), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(ring->fillAmount, slider->Value());
  MouseDrag(track, track - Vector2(1000, 0), 3);
  EXPECT_EQ(ring->fillAmount, 0.0f);
}

TEST_F(Gallery, TheLevelListScrollsBehindItsMask) {
  auto* scroll = Find("Canvas/ListCard/LevelList")->GetComponent<engine::ScrollView>();
  auto* ui = engine::UiSystem::Current();
  const Vector2 list = CentreOf("Canvas/ListCard/LevelList");
  // Level 8 lies below the visible part: the list's own background takes touches there instead.
  const Vector2 level8 = CentreOf("Canvas/ListCard/LevelList/Viewport/Content/Level8");
  EXPECT_NE(ui->Raycast(level8),
            Find("Canvas/ListCard/LevelList/Viewport/Content/Level8")->GetComponent<engine::Image>());
  EXPECT_GT(scroll->NormalizedPosition().y, 0.9f);
  // Flung towards the end, it settles at the bottom of the list, where level 8 shows and is touchable.
  MouseDrag(list, list + Vector2(0, 300), 6);
  StepSeconds(1);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-3f);
  const Vector2 shown = CentreOf("Canvas/ListCard/LevelList/Viewport/Content/Level8");
  EXPECT_EQ(ui->Raycast(shown),
            Find("Canvas/ListCard/LevelList/Viewport/Content/Level8")->GetComponent<engine::Image>());
}

TEST_F(Gallery, NestedGroupsDrawAtAQuarter) {
  const auto effect = engine::PanelGroup::EffectOn(*Find("Canvas/ListCard/OuterGroup/InnerGroup/InnerLabel"));
  EXPECT_FLOAT_EQ(effect.alpha, 0.25f);
  // The screen list carries vertices at that opacity.
  const auto& lists = engine::UiSystem::Current()->DrawLists();
  ASSERT_EQ(lists.size(), 1u);
  int quarter = 0;
  for (const auto& v : lists[0]->vertices) quarter += std::abs(v.color.a - 0.25f) < 1e-4f ? 1 : 0;
  EXPECT_GT(quarter, 0);
  EXPECT_TRUE(engine::EventSystem::IsPointerOverUI() || !engine::Input::MousePresent());
}

}  // namespace
