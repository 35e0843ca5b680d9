// Buttons, sliders and scroll views driven by scripted mouse and touch input through the frame loop.
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include "UiTestKit.h"
#include <gtest/gtest.h>

namespace {

using engine::Button;
using engine::Input;
using engine::RectTransform;
using engine::Vector2;

const Vector2 kCentre{640, 360};

class Pointer : public uitest::UiFixture {};

void ExpectColor(const engine::Color& got, const engine::Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
  EXPECT_NEAR(got.a, want.a, 1e-5f);
}

// A button whose scene-data listener writes a label, as menus are wired.
constexpr const char* kButtonScene = R"({
  "scene": "Test",
  "objects": [{
    "name": "Canvas",
    "components": [{"type": "Canvas"}],
    "children": [
      {"id": "label", "name": "Label", "components": [{"type": "Text", "text": "idle"}]},
      {"name": "Play",
       "components": [
         {"type": "RectTransform", "sizeDelta": [200, 80]},
         {"type": "Image", "color": "#ff8c2b"},
         {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1],
          "onClick": [{"target": {"ref": "label", "component": "Text"}, "operation": "SetText", "argument": "played"}]}
       ]}
    ]
  }]
})";

TEST_F(Pointer, ClicksReachPersistentThenRuntimeListeners) {
  LoadSceneJson(kButtonScene);
  auto* button = FindPath("Canvas/Play")->GetComponent<Button>();
  auto* label = FindPath("Canvas/Label")->GetComponent<engine::Text>();
  std::string seenByRuntime;
  button->onClick.AddListener([&] { seenByRuntime = label->text; });
  MouseClick(kCentre);
  EXPECT_EQ(label->text, "played");
  EXPECT_EQ(seenByRuntime, "played");  // the scene's listener ran first
  EXPECT_EQ(button->onClick.PersistentCount(), 1);
}

TEST_F(Pointer, AnOuterGroupThatIsNotInteractableDisablesButtonsUnderAnInnerOneThatIs) {
  LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Outer", "components": [{"type": "RectTransform"}, {"type": "PanelGroup", "interactable": false}],
     "children": [
      {"name": "Inner", "components": [{"type": "RectTransform"}, {"type": "PanelGroup", "interactable": true}],
       "children": [
        {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
                                        {"type": "Button"}]}]}]}]}]})");
  auto* button = FindPath("Canvas/Outer/Inner/Play")->GetComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  EXPECT_FALSE(button->IsInteractable());
  MouseClick(kCentre);
  EXPECT_EQ(clicks, 0) << "the outer group switches the whole panel off";

  // Only an inner group that ignores the groups above it decides for itself.
  FindPath("Canvas/Outer/Inner")->GetComponent<engine::PanelGroup>()->ignoreParentGroups = true;
  EXPECT_TRUE(button->IsInteractable());
  MouseClick(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, WhatCountsAsAClick) {
  LoadSceneJson(kButtonScene);
  auto* button = FindPath("Canvas/Play")->GetComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // Down and up within one frame.
  Input::QueueMouseMove(kCentre);
  Input::QueueMouseButton(0, true);
  Input::QueueMouseButton(0, false);
  Step();
  EXPECT_EQ(clicks, 1);
  // A finger tap.
  Tap(4, kCentre + Vector2(90, 30));
  EXPECT_EQ(clicks, 2);
  // Pressed on the button, let go beside it.
  MouseDrag(kCentre, kCentre + Vector2(300, 0));
  EXPECT_EQ(clicks, 2);
  // Pressed beside it, let go on it.
  MouseDrag(kCentre + Vector2(300, 0), kCentre);
  EXPECT_EQ(clicks, 2);
  // A cancelled touch.
  Input::QueueTouchDown(1, kCentre);
  Step();
  Input::QueueTouchCancel(1);
  Step();
  EXPECT_EQ(clicks, 2);
  // Not interactable.
  button->interactable = false;
  MouseClick(kCentre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Pointer, TintShowsPressedAndDisabledStates) {
  LoadSceneJson(kButtonScene);
  auto* button = FindPath("Canvas/Play")->GetComponent<Button>();
  auto* image = button->GetComponent<engine::Image>();
  Step();
  EXPECT_EQ(image->Tint(), engine::Color(1, 1, 1, 1));
  Input::QueueMouseMove(kCentre);
  Input::QueueMouseButton(0, true);
  StepSeconds(0.2);
  EXPECT_TRUE(button->IsPressed());
  ExpectColor(image->Tint(), {0.5f, 0.5f, 0.5f, 1});
  Input::QueueMouseButton(0, false);
  Step();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_NE(image->Tint(), engine::Color(1, 1, 1, 1));  // fading back
  StepSeconds(0.2);
  ExpectColor(image->Tint(), {1, 1, 1, 1});
  // Tints fade in real time, so a paused game's menus still respond.
  engine::Time::SetTimeScale(0);
  button->interactable = false;
  StepSeconds(0.2);
  ExpectColor(image->Tint(), button->disabledColor);
  engine::Time::SetTimeScale(1);
}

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

class ScrollTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    engine::GameObject* canvas = MakeCanvas();
    // A 300 x 200 view over a 300 x 600 list, top edges aligned.
    engine::GameObject* view = MakeRect(canvas, "List", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
    view->AddComponent<engine::Image>();
    scroll = view->AddComponent<engine::ScrollView>();
    content =
        MakeRect(view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1})->GetComponent<RectTransform>();
    engine::GameObject* item =
        MakeRect(&content->GetGameObject(), "Item", {0.5f, 1}, {0.5f, 1}, {0, -50}, {300, 80});
    item->AddComponent<engine::Image>();
    itemButton = item->AddComponent<Button>();
    itemButton->onClick.AddListener([this] { ++itemClicks; });
    scroll->content = content;
    scroll->horizontal = false;
  }
  engine::ScrollView* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* itemButton = nullptr;
  int itemClicks = 0;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndTakesThePressFromButtons) {
  // The item sits at the top of the view (y 460 - 50 = 410 on screen).
  MouseDrag({640, 410}, {700, 530}, 6);
  EXPECT_EQ(itemClicks, 0);
  EXPECT_FALSE(itemButton->IsPressed());
  // Vertical only: it followed the 120-unit drag up, not the sideways part.
  EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3f);
  EXPECT_GT(content->AnchoredPosition().y, 100);
  // Let go, it glides a little further and stays within bounds.
  StepSeconds(2);
  const float y = content->AnchoredPosition().y;
  EXPECT_GE(y, 120);
  EXPECT_LE(y, 400.01f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1 - y / 400, 1e-3f);
  // A tap without moving still clicks a button in the list.
  scroll->SetNormalizedPosition({0, 1});
  Step();
  MouseClick({640, 410});
  EXPECT_EQ(itemClicks, 1);
}

TEST_F(ScrollTest, PulledPastTheEndItSpringsBack) {
  MouseDrag({640, 400}, {640, 200}, 4);  // drags the top of the list down: nothing above it
  EXPECT_LT(content->AnchoredPosition().y, 0);
  EXPECT_GT(content->AnchoredPosition().y, -200);  // rubber-banded, less than the drag
  StepSeconds(1);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-3f);

  scroll->movementType = engine::ScrollMovement::Clamped;
  MouseDrag({640, 400}, {640, 200}, 4);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollTest, TheMouseWheelScrolls) {
  Input::QueueMouseMove({640, 360});
  Input::QueueScroll({0, -2});
  Step();
  EXPECT_NEAR(content->AnchoredPosition().y, 2 * scroll->scrollSensitivity, 1e-3f);
}

}  // namespace
