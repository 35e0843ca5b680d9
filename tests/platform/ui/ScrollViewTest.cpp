// Scroll views driven by scripted pointer input: dragging, springing back, the mouse wheel.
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

using engine::Button;
using engine::Input;
using engine::RectTransform;
using engine::Vector2;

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
