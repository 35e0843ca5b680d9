// A button with depth: its face sinks while held and comes back; a locked card shows its lock.
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonPress.h"

#include "UiTestKit.h"
#include <gtest/gtest.h>

namespace {

// Loads a button whose face is a separate child, then feeds it queued mouse input and reads the
// face's height and the lock's active flag after some frames. The face ignores raycasts, so the
// press lands on the parent that carries the button. It rests at y 3 and a depth of 6 takes it to
// -3. The lock starts inactive, so seeing it active means the button's state switched it on.
constexpr const char* kScene = R"({
  "scene": "Test",
  "objects": [{
    "name": "Canvas",
    "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Play",
       "components": [
         {"type": "RectTransform", "sizeDelta": [200, 80]},
         {"type": "Image", "color": "#a03020"},
         {"type": "Button"},
         {"type": "ButtonPress", "face": {"ref": "face", "component": "RectTransform"}, "depth": 6,
          "lockedBadge": {"ref": "lock"}}
       ],
       "children": [
         {"id": "face", "name": "Face", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 3],
            "sizeDelta": [0, -6]},
           {"type": "Image", "color": "#e8553d", "raycastTarget": false}]},
         {"id": "lock", "name": "Lock", "active": false, "components": [{"type": "RectTransform"}]}
       ]}
    ]
  }]
})";

class ButtonPressTest : public uitest::UiFixture {};

TEST_F(ButtonPressTest, TheFaceSinksWhileHeldAndRisesOnRelease) {
  LoadSceneJson(kScene);
  auto* face = FindPath("Canvas/Play/Face")->GetComponent<engine::RectTransform>();
  Step(2);
  EXPECT_FLOAT_EQ(face->AnchoredPosition().y, 3);
  // Input is queued and takes effect in the following steps. The move goes in before the press so
  // that the press lands on the button.
  engine::Input::QueueMouseMove({640, 360});
  engine::Input::QueueMouseButton(0, true);
  // The face eases towards its place, so the test gives it 20 frames and accepts 0.06, one
  // hundredth of the depth.
  Step(20);
  EXPECT_NEAR(face->AnchoredPosition().y, -3, 0.06f) << "down by the depth";
  engine::Input::QueueMouseButton(0, false);
  Step(20);
  EXPECT_NEAR(face->AnchoredPosition().y, 3, 0.06f);
}

TEST_F(ButtonPressTest, ALockedButtonShowsItsBadgeAndDoesNotSink) {
  LoadSceneJson(kScene);
  auto* button = FindPath("Canvas/Play")->GetComponent<engine::Button>();
  auto* face = FindPath("Canvas/Play/Face")->GetComponent<engine::RectTransform>();
  button->SetInteractable(false);
  engine::Input::QueueMouseMove({640, 360});
  engine::Input::QueueMouseButton(0, true);
  Step(20);
  EXPECT_TRUE(FindPath("Canvas/Play/Lock")->ActiveSelf());
  // Compared as at rest, without the wider tolerance, because a locked face should not have begun
  // to move.
  EXPECT_FLOAT_EQ(face->AnchoredPosition().y, 3);
  engine::Input::QueueMouseButton(0, false);
  button->SetInteractable(true);
  Step(2);
  EXPECT_FALSE(FindPath("Canvas/Play/Lock")->ActiveSelf());
}

}  // namespace
