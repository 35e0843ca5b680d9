// The first-person player: walking and looking from keys, mouse, touch and a gamepad, gated by
// CanControl, at the look speed and direction the settings ask for.
#include "core/FirstPersonController.h"

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
#include "shell/GameSettings.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Moves a first-person body around a floor with one wall ahead, using queued input, and measures
// where it stands and where it looks. PlayerTest loads the room and steps once before handing over
// the controller; yaw is read from the body's transform and pitch from the controller. Queued
// input takes effect in the following step, and keys, buttons, fingers and sticks keep their state
// until a test changes it. LookSettings runs the same room once for each row of stored settings.
constexpr const char* kRoom = R"({"scene": "Room", "objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [40, 1, 40]}, "components": [{"type": "BoxCollider"}]},
  {"name": "Wall", "transform": {"position": [0, 1, 6], "scale": [10, 2, 0.2]}, "components": [{"type": "BoxCollider"}]},
  {"name": "Player", "transform": {"position": [0, 0.05, 0]}, "components": [
    {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "Rigidbody", "mass": 70, "constraints": "FreezeRotation"},
    {"type": "FirstPersonController", "cameraRoot": {"ref": "head"}}],
   "children": [{"id": "head", "name": "Head", "transform": {"position": [0, 1.6, 0]},
                 "children": [{"name": "View", "components": [{"type": "VirtualCamera", "fieldOfView": 62}]}]}]}
]})";

class PlayerTest : public bctest::WorldFixture {
 protected:
  PlayerTest() {
    LoadSceneJson(kRoom, true, "Room");
    Step();
    player = FindPath("Player")->GetComponent<FirstPersonController>();
  }
  Vector3 Pos() { return player->GetTransform().Position(); }
  FirstPersonController* player = nullptr;
};

TEST_F(PlayerTest, WalksForwardWithWAndStopsAtAWall) {
  Input::QueueKey(KeyCode::W, true);
  StepSeconds(1.0);
  EXPECT_NEAR(Pos().z, 3.0, 0.4) << "walk speed 3 units a second";
  EXPECT_NEAR(Pos().x, 0.0, 0.05);
  StepSeconds(3.0);
  // The wall's near face is at 6 - 0.1 = 5.9, and a capsule of radius 0.35 touching it has its
  // centre near 5.55, inside the limit of 5.6. Four seconds at walking speed would otherwise reach
  // about 12.
  EXPECT_LT(Pos().z, 6.0f - 0.1f - 0.3f) << "the wall stops the capsule";
  Input::QueueKey(KeyCode::W, false);
}

TEST_F(PlayerTest, CanControlOffIgnoresMovementAndLook) {
  player->CanControl = false;
  Input::QueueKey(KeyCode::W, true);
  Input::QueueMouseMove({100, 100});
  Input::QueueMouseButton(1, true);
  Step();
  // With control on, this drag of 200 px would turn the body by 30 degrees at 0.15 degrees per
  // pixel.
  Input::QueueMouseMove({300, 100});
  StepSeconds(0.5);
  EXPECT_NEAR(Pos().z, 0.0, 0.05);
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 0.0, 1e-3);
  Input::QueueKey(KeyCode::W, false);
  Input::QueueMouseButton(1, false);
}

TEST_F(PlayerTest, MouseLookTurnsTheBodyAndPitchesTheHeadWithinLimits) {
  Input::QueueMouseMove({100, 300});
  Input::QueueMouseButton(1, true);
  // The press gets a step of its own at the starting point, so the next move is measured from
  // there.
  Step();
  Input::QueueMouseMove({400, 300});  // 300 px right at 0.15 degrees per pixel
  Step();
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 45.0, 0.5);
  // The 5300 px drop would be 795 degrees without a limit. Moving down raises the pitch, so it is
  // maxPitch that is reached.
  Input::QueueMouseMove({400, -5000});  // far down: pitch stops at its limit
  Step();
  EXPECT_FLOAT_EQ(player->Pitch(), player->maxPitch);
  Input::QueueMouseButton(1, false);
}

TEST_F(PlayerTest, NeitherMouseNorFingerTurnsTheViewWhileTheGameIsFrozen) {
  Time::SetTimeScale(0);  // what the pause button does
  Input::QueueMouseMove({100, 300});
  Input::QueueMouseButton(1, true);
  Step();
  Input::QueueMouseMove({400, 100});
  Step();
  Input::QueueMouseButton(1, false);
  Input::SetMouseAsTouch(true);
  Input::QueueTouchDown(2, {1000, 300});
  Step();
  // The finger travels 200 px while time stands still; that distance must be dropped, not saved up
  // for the first frame after resuming.
  Input::QueueTouchMove(2, {1200, 200});
  Step();
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 0.0, 1e-3);
  EXPECT_FLOAT_EQ(player->Pitch(), 0.0f);
  // Resumed with the finger still down: it turns the view from its next move on, without a jump.
  Time::SetTimeScale(1);
  Step();
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 0.0, 1e-3);
  Input::QueueTouchUp(2, {1200, 200});
  Step();
}

TEST_F(PlayerTest, PhoneStyleAThumbOnTheLeftWalksAndAFingerOnTheRightLooks) {
  // The side where a finger lands decides its job: x 200 walks and x 1000 looks. Both are held
  // together to show that neither disturbs the other.
  Input::QueueTouchDown(1, {200, 200});
  Step();
  Input::QueueTouchMove(1, {200, 280});  // a full push forward
  Input::QueueTouchDown(2, {1000, 300});
  Step();
  Input::QueueTouchMove(2, {1100, 300});
  StepSeconds(1.0);
  // The distance is measured in the plane rather than along z, because the look finger turns the
  // body 15 degrees (100 px at 0.15) and the walk bends with it.
  EXPECT_GT(glm::length(Vector2(Pos().x, Pos().z)), 2.0f);
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 15.0, 0.5);
  Input::QueueTouchUp(1, {200, 280});
  Input::QueueTouchUp(2, {1100, 300});
  // Two steps let the lifted fingers be taken in before the resting place is noted.
  Step(2);
  const Vector3 stopped = Pos();
  StepSeconds(0.5);
  EXPECT_NEAR(glm::distance(Pos(), stopped), 0.0f, 0.1f) << "lifting the thumb stops the walk";
}

// Sensitivity and invert, as stored: the mouse moves 100 px right and 100 px up each time.
struct LookCase {
  // Works as a percentage of the 0.15 degrees per pixel: 100 leaves it as it is, 200 doubles it
  // and 50 halves it.
  int sensitivity;
  int invert;
  float yaw, pitch;
};

class LookSettings : public PlayerTest, public testing::WithParamInterface<LookCase> {};

// For the row with 50 and invert on, 100 px * 0.15 * 0.5 gives 7.5 degrees of yaw, and the upward
// move gives a pitch of +7.5 instead of -7.5.
TEST_P(LookSettings, MouseLookFollowsTheStoredSpeedAndDirection) {
  const LookCase& c = GetParam();
  GameSettings::Set(GameSettings::Setting::LookSensitivity, c.sensitivity);
  GameSettings::Set(GameSettings::Setting::InvertLook, c.invert);
  Input::QueueMouseMove({300, 300});
  Input::QueueMouseButton(1, true);
  Step();
  Input::QueueMouseMove({400, 400});
  Step();
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, c.yaw, 0.05);
  EXPECT_NEAR(player->Pitch(), c.pitch, 0.05);
  Input::QueueMouseButton(1, false);
}

// 100 px at 0.15 degrees a pixel is 15 degrees; moving up looks up (negative pitch) unless inverted.
INSTANTIATE_TEST_SUITE_P(Settings, LookSettings,
                         testing::Values(LookCase{100, 0, 15, -15}, LookCase{200, 0, 30, -30},
                                         LookCase{50, 1, 7.5f, 7.5f}));

TEST_F(PlayerTest, ThePadsLeftStickWalksAndItsRightStickLooks) {
  Input::QueueGamepadCount(1);
  Input::QueueGamepadAxis(GamepadAxis::LeftY, 1.0f);
  StepSeconds(1.0);
  EXPECT_NEAR(Pos().z, 3.0, 0.4) << "full tilt walks at walking speed";
  Input::QueueGamepadAxis(GamepadAxis::LeftY, 0.0f);
  Input::QueueGamepadAxis(GamepadAxis::RightX, 1.0f);
  StepSeconds(0.5);
  // A tilted stick turns the view by time, not by distance as the mouse does: half a second gives
  // half of kPadLookSpeed.
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, FirstPersonController::kPadLookSpeed * 0.5f, 3.0);
  // Noted after half a second with the left stick centred, so the earlier walk has ended and
  // further movement would show.
  const float z = Pos().z;
  Input::QueueGamepadAxis(GamepadAxis::RightX, 0.0f);
  Input::QueueGamepadAxis(GamepadAxis::RightY, 1.0f);
  StepSeconds(0.2);
  EXPECT_LT(player->Pitch(), -20.0f) << "pushed up looks up";
  EXPECT_NEAR(Pos().z, z, 0.1) << "a centred left stick stands still";
}

TEST_F(PlayerTest, ThePlayersViewTakesTheStoredFieldOfView) {
  GameSettings::Set(GameSettings::Setting::FieldOfView, 78);
  // The scene gives this camera 62, so 78 can only have come from the stored setting, picked up
  // within one step.
  Step();
  EXPECT_FLOAT_EQ(FindPath("Player/Head/View")->GetComponent<VirtualCamera>()->fieldOfView, 78.0f);
}

}  // namespace
