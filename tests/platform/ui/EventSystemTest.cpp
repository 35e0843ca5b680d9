// Pointer hit-testing: topmost graphics, panel groups that do and do not catch touches, masks,
// canvas order, world-space canvases, and what the event system reports to game code.
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/UiSystem.h"

#include "UiTestKit.h"
#include <gtest/gtest.h>

namespace {

using engine::Button;
using engine::EventSystem;
using engine::Image;
using engine::PanelGroup;
using engine::Vector2;

const Vector2 kCentre{640, 360};

class HitTest : public uitest::UiFixture {
 protected:
  // Two buttons over the screen centre: `lower` first, `upper` drawn over it.
  void SetUp() override {
    canvas = MakeCanvas();
    lower = MakeButton(canvas, "Lower", lowerClicks);
    upperPanel = MakeRect(canvas, "UpperPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    upper = MakeButton(upperPanel, "Upper", upperClicks);
  }
  Button* MakeButton(engine::GameObject* parent, const std::string& name, int& clicks) {
    Image* image = MakeBox(parent, name, {0, 0}, {200, 100});
    auto* b = image->GetGameObject().AddComponent<Button>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  engine::Graphic* Hit(Vector2 p) { return engine::UiSystem::Current()->Raycast(p); }

  engine::GameObject* canvas = nullptr;
  engine::GameObject* upperPanel = nullptr;
  Button* lower = nullptr;
  Button* upper = nullptr;
  int lowerClicks = 0, upperClicks = 0;
};

TEST_F(HitTest, TheTopmostGraphicTakesTheClick) {
  MouseClick(kCentre);
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_EQ(Hit(kCentre + Vector2(99, 49)), upper->GetComponent<Image>());
  EXPECT_EQ(Hit(kCentre + Vector2(101, 0)), nullptr);
}

TEST_F(HitTest, PanelGroupsDecideWhoCatchesTouches) {
  auto* group = upperPanel->AddComponent<PanelGroup>();
  struct Case {
    bool blocks, interactable;
    int upper, lower;  // clicks each button hears
  };
  const Case cases[] = {
      {true, true, 1, 0},
      {false, true, 0, 1},  // the upper one lets touches through
      {true, false, 0, 0},  // it still catches them but does not respond
      {false, false, 0, 1},
  };
  for (const Case& c : cases) {
    group->blocksRaycasts = c.blocks;
    group->interactable = c.interactable;
    upperClicks = lowerClicks = 0;
    MouseClick(kCentre);
    EXPECT_EQ(upperClicks, c.upper) << c.blocks << c.interactable;
    EXPECT_EQ(lowerClicks, c.lower) << c.blocks << c.interactable;
    EXPECT_EQ(upper->IsInteractable(), c.interactable);
  }
}

TEST_F(HitTest, NestedGroupsMultiplyAndCombine) {
  auto* outer = upperPanel->AddComponent<PanelGroup>();
  auto* inner = upper->GetGameObject().AddComponent<PanelGroup>();
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  Step();
  // Drawn at a quarter opacity: every vertex of the upper button carries alpha 0.25.
  const auto& lists = engine::UiSystem::Current()->DrawLists();
  ASSERT_EQ(lists.size(), 1u);
  const auto& v = lists[0]->vertices;
  ASSERT_EQ(v.size(), 8u);
  EXPECT_FLOAT_EQ(v[0].color.a, 1.0f);
  EXPECT_FLOAT_EQ(v[4].color.a, 0.25f);
  EXPECT_FLOAT_EQ(PanelGroup::EffectOn(upper->GetGameObject()).alpha, 0.25f);

  // An outer group that lets touches through wins over an inner one that catches them...
  outer->blocksRaycasts = false;
  EXPECT_EQ(Hit(kCentre), lower->GetComponent<Image>());
  // ...unless the inner one ignores the groups above it.
  inner->ignoreParentGroups = true;
  EXPECT_EQ(Hit(kCentre), upper->GetComponent<Image>());
  outer->interactable = false;
  EXPECT_TRUE(upper->IsInteractable());
}

TEST_F(HitTest, GraphicsThatDoNotCatchTouchesAndHiddenObjectsAreSkipped) {
  upper->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(Hit(kCentre), lower->GetComponent<Image>());
  upper->GetComponent<Image>()->raycastTarget = true;
  upper->GetComponent<Image>()->color.a = 0;  // invisible but still catching, like a blocker
  EXPECT_EQ(Hit(kCentre), upper->GetComponent<Image>());
  upper->GetGameObject().SetActive(false);
  EXPECT_EQ(Hit(kCentre), lower->GetComponent<Image>());
  lower->SetEnabled(false);
  MouseClick(kCentre);
  EXPECT_EQ(lowerClicks, 0);
}

TEST_F(HitTest, MasksClipWhatCanBeTouched) {
  // A viewport over the left half of the lower button; the upper one moves inside it, half out.
  upperPanel->SetActive(false);
  engine::GameObject* viewport =
      MakeRect(canvas, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 0}, {100, 100});
  viewport->AddComponent<engine::Mask>();
  int clipped = 0;
  Button* inside = MakeButton(viewport, "Item", clipped);
  Step();
  EXPECT_EQ(Hit(kCentre + Vector2(-60, 0)), inside->GetComponent<Image>());
  EXPECT_EQ(Hit(kCentre + Vector2(40, 0)), lower->GetComponent<Image>());
  // The draw list clips the item to the viewport.
  const auto& cmds = engine::UiSystem::Current()->DrawLists()[0]->commands;
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].clipRect.z, -1);
  EXPECT_EQ(cmds[1].clipRect, engine::Vector4(540, 310, 100, 100));
}

TEST_F(HitTest, HigherCanvasesComeFirstWhateverTheirAge) {
  upperPanel->SetActive(false);
  engine::GameObject* popup = MakeCanvas(5, "Popup");
  int popupClicks = 0;
  MakeButton(popup, "Ok", popupClicks);
  canvas->GetComponent<engine::Canvas>()->sortingOrder = 10;
  MouseClick(kCentre);
  EXPECT_EQ(lowerClicks, 1);
  EXPECT_EQ(popupClicks, 0);
  canvas->GetComponent<engine::Canvas>()->sortingOrder = 0;
  MouseClick(kCentre);
  EXPECT_EQ(popupClicks, 1);
}

TEST_F(HitTest, WorldSpaceCanvasesAreHitAlongTheCameraRay) {
  canvas->SetActive(false);
  engine::GameObject* cam = world().CreateGameObject("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  // A label board 5 units ahead, 2 x 1 units, made of 200 x 100 canvas units.
  engine::GameObject* board = MakeCanvas(0, "Board");
  board->GetComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
  board->GetComponent<engine::RectTransform>()->sizeDelta = {200, 100};
  board->GetTransform().SetPosition({0, 0, 5});
  board->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  int clicks = 0;
  Button* b = MakeButton(board, "Sign", clicks);
  b->GetComponent<engine::RectTransform>()->sizeDelta = {100, 100};
  // Labels in the world do not take taps unless their canvas asks for them.
  MouseClick(kCentre);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  board->GetComponent<engine::Canvas>()->worldPointerEvents = true;
  MouseClick(kCentre);
  EXPECT_EQ(clicks, 1);
  const engine::Vector3 edge = cam->GetComponent<engine::Camera>()->WorldToScreenPoint({0.6f, 0, 5});
  EXPECT_EQ(Hit(Vector2(edge)), nullptr);
  ASSERT_FALSE(engine::UiSystem::Current()->DrawLists().empty());
  EXPECT_TRUE(engine::UiSystem::Current()->DrawLists().back()->worldSpace);
}

TEST_F(HitTest, GameCodeCanAskWhetherAPointerIsOverTheUi) {
  engine::Input::QueueMouseMove(kCentre);
  Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  engine::Input::QueueMouseMove({10, 10});
  Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI());

  engine::Input::QueueTouchDown(2, kCentre);
  Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI(2));
  EXPECT_TRUE(EventSystem::IsAnyPointerOverUI());
  EXPECT_EQ(EventSystem::PressedObject(2), &upper->GetGameObject());
  engine::Input::QueueTouchUp(2, kCentre);
  Step();
  // Still over the UI in the frame the finger lifts, so game code ignores that release too.
  EXPECT_TRUE(EventSystem::IsPointerOverUI(2));
  EXPECT_EQ(upperClicks, 1);
  Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(7));
}

}  // namespace
