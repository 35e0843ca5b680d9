// The camera focus shots' timings, the manual end and what the brain shows.
// pause, and home; and the camera focus shots' timings.
#include <gtest/gtest.h>

#include "core/CameraManager.h"
#include "core/FirstPersonController.h"
#include "core/UIManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "shell/PrefKeys.h"
#include "support/UiInput.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A focus shot with a camera to show, a player and the HUD.
constexpr const char* kFocusScene = R"({"scene": "Focus", "objects": [
  {"name": "GM", "components": [{"type": "GameManager", "Player": {"ref": "player"}, "Controller": {"ref": "player"}}]},
  {"id": "player", "name": "Player", "components": [{"type": "FirstPersonController"}]},
  {"name": "HUD", "components": [{"type": "UIManager"}]},
  {"id": "main", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
  {"name": "CameraManager", "components": [{"type": "CameraManager", "CameraBrain": {"ref": "main"}}]},
  {"name": "PlayerView", "components": [{"type": "VirtualCamera", "priority": 10}]},
  {"id": "shot", "name": "Shot", "components": [{"type": "CameraFocus", "VirtualCameraFocus": {"ref": "cam"}}],
   "children": [{"id": "cam", "name": "Cam", "components": [{"type": "VirtualCamera", "priority": 0}]}]}
]})";

class CameraFocusTest : public bctest::WorldFixture {
 protected:
  // The scene is loaded and stepped once before the listeners are added, so the focus has been
  // through its start-up and the clock reading in t0 is the moment from which the tests call
  // Focus.
  CameraFocusTest() {
    LoadSceneJson(kFocusScene, true, "Focus");
    Step();
    focus = FindPath("Shot")->GetComponent<CameraFocus>();
    // Times are recorded instead of a flag, so a test can check both how often an event fired and
    // when.
    focus->On_VirtualCameraFocus_Start.AddListener([this] { starts.push_back(Time::Now()); });
    focus->On_VirtualCameraFocus_End.AddListener([this] { ends.push_back(Time::Now()); });
    t0 = Time::Now();
  }
  // The lookup goes by path and also finds the camera while it is switched off, as the first test
  // needs.
  VirtualCamera* Cam() { return FindPath("Shot/Cam")->GetComponent<VirtualCamera>(); }
  CameraFocus* focus = nullptr;
  std::vector<double> starts, ends;
  double t0 = 0;
};

TEST_F(CameraFocusTest, WithTheDefaultsTheShotHoldsFiveSecondsAndGivesTheControlsBack) {
  EXPECT_FALSE(Cam()->GetGameObject().ActiveSelf()) << "switched off when the scene starts";
  focus->Focus();
  EXPECT_TRUE(Cam()->IsLive());
  // One above PlayerView's 10, which is what lets the shot win over the player's view.
  EXPECT_EQ(Cam()->priority, 11);
  EXPECT_TRUE(UIManager::Instance()->isFocus);
  ASSERT_EQ(starts.size(), 1u) << "the start event fires at once";
  StepSeconds(5.0);
  EXPECT_TRUE(ends.empty());
  StepSeconds(0.2);
  ASSERT_EQ(ends.size(), 1u);
  // The end event comes at about 5.1 s, so nothing has fired after the 5.0 s step and exactly one
  // end is there at 5.2 s.
  EXPECT_NEAR(ends[0] - t0, 5.1, 0.05);
  EXPECT_FALSE(Cam()->IsLive());
  EXPECT_EQ(Cam()->priority, 0);
  EXPECT_FALSE(UIManager::Instance()->isFocus);
  EXPECT_TRUE(FindPath("Player")->GetComponent<FirstPersonController>()->CanControl);
}

TEST_F(CameraFocusTest, AManualEndHoldsUntilFocusEndAndKeepsThePriority) {
  // Set before Focus, so that the shot begins with its manual end already chosen.
  focus->EndManually = true;
  focus->Focus();
  StepSeconds(8.0);
  EXPECT_TRUE(ends.empty()) << "nothing after 5.1 s until FocusEnd";
  EXPECT_TRUE(Cam()->IsLive());
  // The end event fires inside this call; no step is needed before the checks.
  focus->FocusEnd();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(Cam()->GetGameObject().ActiveSelf()) << "the shot's camera stays live";
  EXPECT_EQ(Cam()->priority, 11);
  // The camera is a child of this object and ActiveSelf reads only its own switch, so it can still
  // be true above while its parent is off.
  EXPECT_FALSE(focus->GetGameObject().ActiveSelf()) << "the focus object switches itself off";
}

TEST_F(CameraFocusTest, TheBrainShowsTheShotWhileItIsLive) {
  CameraBrain* brain = FindPath("Main Camera")->GetComponent<CameraBrain>();
  // The brain is stepped before each look. At first the shot's camera is off with priority 0 and
  // the player's view leads with 10; after Focus the shot leads with 11.
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), FindPath("PlayerView")->GetComponent<VirtualCamera>());
  focus->Focus();
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), Cam());
}

}  // namespace
