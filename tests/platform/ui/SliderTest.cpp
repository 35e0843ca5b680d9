// Sliders driven by scripted pointer input: press and drag, limits and whole numbers.
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include "UiTestKit.h"
#include <gtest/gtest.h>

namespace {

using engine::RectTransform;
using engine::Vector2;

class SliderTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    engine::GameObject* canvas = MakeCanvas();
    // A 400-unit track centred on the screen, with a fill and a handle.
    engine::GameObject* root = MakeRect(canvas, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    root->AddComponent<engine::Image>();
    slider = root->AddComponent<engine::Slider>();
    engine::GameObject* fillArea = MakeRect(root, "FillArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill = MakeRect(fillArea, "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    engine::GameObject* handleArea = MakeRect(root, "HandleArea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    handle = MakeRect(handleArea, "Handle", {0, 0}, {0, 1}, {0, 0}, {20, 0})->GetComponent<RectTransform>();
    handle->GetGameObject().AddComponent<engine::Image>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
  float TrackX(float fraction) const { return 440 + 400 * fraction; }

  engine::Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, PressAndDragSetTheValue) {
  MouseDrag({TrackX(0.25f), 360}, {TrackX(0.75f), 365}, 2);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_NEAR(heard.front(), 0.25f, 1e-4f);  // the press itself
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  Step();
  EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-4f);
  EXPECT_NEAR(handle->anchorMin.x, 0.75f, 1e-4f);
  EXPECT_NEAR(handle->GetTransform().Position().x, TrackX(0.75f), 0.01f);
  // Past the end it stops at the maximum.
  MouseDrag({TrackX(0.5f), 360}, {TrackX(1.5f), 360}, 2);
  EXPECT_EQ(slider->Value(), 1.0f);
}

TEST_F(SliderTest, LimitsWholeNumbersAndQuietSets) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  MouseClick({TrackX(0.33f), 360});
  EXPECT_EQ(slider->Value(), 3.0f);
  EXPECT_EQ(heard.back(), 3.0f);
  const size_t before = heard.size();
  slider->SetValue(3.2f);  // rounds to the same value: nothing to tell
  slider->SetValueWithoutNotify(8);
  EXPECT_EQ(heard.size(), before);
  EXPECT_EQ(slider->Value(), 8.0f);
  // A countdown lowers the limit from code: the value follows at the next layout.
  slider->maxValue = 5;
  Step();
  EXPECT_EQ(slider->Value(), 5.0f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
  slider->SetValue(-4);
  EXPECT_EQ(slider->Value(), 0.0f);
}

}  // namespace
