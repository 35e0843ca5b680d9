// Buttons driven by scripted mouse and touch input through the frame loop: listeners, what counts
// as a click, and the tint of each state.
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include "UiTestKit.h"
#include "support/Expect.h"
#include <gtest/gtest.h>

namespace {

using engine::Button;
using engine::Input;
using engine::RectTransform;
using engine::Vector2;

const Vector2 kCentre{640, 360};

class Pointer : public uitest::UiFixture {};

using bctest::ExpectNear;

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
  ExpectNear(image->Tint(), {0.5f, 0.5f, 0.5f, 1});
  Input::QueueMouseButton(0, false);
  Step();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_NE(image->Tint(), engine::Color(1, 1, 1, 1));  // fading back
  StepSeconds(0.2);
  ExpectNear(image->Tint(), {1, 1, 1, 1});
  // Tints fade in real time, so a paused game's menus still respond.
  engine::Time::SetTimeScale(0);
  button->interactable = false;
  StepSeconds(0.2);
  ExpectNear(image->Tint(), button->disabledColor);
  engine::Time::SetTimeScale(1);
}

}  // namespace
