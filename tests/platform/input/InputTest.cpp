// Scripted input through the frame loop: touch phases, mouse edges, keys, virtual axes and the
// gamepad.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Feeds scripted events to Input and checks what its getters report once the frame loop has run.
// Queue calls record what happened, Step runs a frame that turns it into state, and the getters
// are then compared with what that frame should show. The calls are static, so the constructor
// first asks the world for its InputSystem. What matters in each test is how Queue and Step calls
// are interleaved: an edge such as a button going down lasts one frame, while held state stays
// until something ends it.
class InputTest : public bctest::WorldFixture {
 protected:
  InputTest() { world().GetSystem<InputSystem>(); }
};

TEST_F(InputTest, TouchPhasesFollowTheFingerOverFrames) {
  struct Frame {
    const char* action;
    TouchPhase expected;
  };
  const Frame frames[] = {{"down", TouchPhase::Began}, {"", TouchPhase::Stationary}, {"move", TouchPhase::Moved},
                          {"", TouchPhase::Stationary}, {"up", TouchPhase::Ended}};
  Vector2 p{100, 100};
  for (const Frame& f : frames) {
    const std::string a = f.action;
    // An action that matches none of these three queues nothing, so that frame sees a resting
    // finger.
    if (a == "down") Input::QueueTouchDown(3, p);
    // The += runs before the call, so p stays the finger's latest position and the later up event
    // is queued at (110, 105).
    if (a == "move") Input::QueueTouchMove(3, p += Vector2(10, 5));
    if (a == "up") Input::QueueTouchUp(3, p);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1) << a;
    EXPECT_EQ(Input::GetTouch(0).phase, f.expected) << a;
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  }
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 105));
  Step();
  EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is gone the frame after";
}

TEST_F(InputTest, ATapWithinOneFrameStillReportsBeganThenEnded) {
  Input::QueueTouchDown(0, {5, 5});
  // Both events land before a single Step, so the release has to wait a frame for Began to be
  // seen.
  Input::QueueTouchUp(0, {5, 5});
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Input::QueueTouchDown(1, {5, 5});
  Step();
  // Finger 0 dropped out in the Step before this, so index 0 now means finger 1.
  Input::QueueTouchCancel(1);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, MouseButtonEdgesLastOneFrame) {
  Input::QueueMouseMove({20, 30});
  Input::QueueMouseButton(0, true);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vector3(20, 30, 0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::QueueMouseButton(0, false);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseActsAsFirstTouchWhenAsked) {
  Input::SetMouseAsTouch(true);
  Input::QueueMouseMove({50, 50});
  Input::QueueMouseButton(0, true);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::QueueMouseMove({60, 50});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the mouse's travel since the last frame: 60 - 50 = 10 in x.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
  Input::QueueMouseButton(0, false);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, AxesAndButtonsFollowTheirKeys) {
  Input::QueueKey(KeyCode::W, true);
  Input::QueueKey(KeyCode::Space, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  EXPECT_GT(Input::GetAxis("Vertical"), 0.0f);
  EXPECT_LT(Input::GetAxis("Vertical"), 1.0f) << "smoothed axes ramp up";
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  StepSeconds(0.5);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Jump"));
  Input::QueueKey(KeyCode::W, false);
  Input::QueueKey(KeyCode::LeftArrow, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  // Raw axes are not smoothed: Vertical is back at 0 in the very frame that sees W released.
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Unknown"), 0.0f);
}

TEST_F(InputTest, ReboundWalkingKeysDriveTheAxesWhileTheArrowsStillWalk) {
  Input::SetAxisKeys(KeyCode::J, KeyCode::L, KeyCode::K, KeyCode::I);
  Input::QueueKey(KeyCode::W, true);
  Input::QueueKey(KeyCode::L, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "W walks no more";
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  Input::QueueKey(KeyCode::DownArrow, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
  Input::Reset();  // a lost focus forgets held keys, not the bindings
  // No release was queued for DownArrow, so a full 1 here also shows that Reset dropped it.
  Input::QueueKey(KeyCode::I, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, GamepadButtonsHaveEdgesSticksADeadZoneAndThePadBecomesTheDeviceInUse) {
  EXPECT_FALSE(Input::GamepadConnected());
  EXPECT_EQ(Input::LastDevice(), InputDevice::KeyboardMouse);
  Input::QueueGamepadCount(1);
  Input::QueueGamepadAxis(GamepadAxis::LeftX, 0.15f);  // a resting stick's drift
  Step();
  EXPECT_TRUE(Input::GamepadConnected());
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
  EXPECT_EQ(Input::LastDevice(), InputDevice::KeyboardMouse) << "plugging in or drift is not playing";
  Input::QueueGamepadAxis(GamepadAxis::LeftX, 1.0f);
  Input::QueueGamepadAxis(GamepadAxis::RightY, -0.6f);
  Input::QueueGamepadButton(GamepadButton::A, true);
  Step();
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 1.0f) << "full tilt still reads 1";
  // The numbers fit a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5, full tilt stays 1, and the
  // earlier drift of 0.15 falls inside and reads 0.
  EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::RightY), -0.5f, 1e-5f) << "rescaled past the dead zone";
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
  EXPECT_EQ(Input::LastDevice(), InputDevice::Gamepad);
  Step();
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
  Input::QueueKey(KeyCode::E, true);
  Step();
  // The stick is still at full tilt and A is still held, but input that has not changed does not
  // claim the device again.
  EXPECT_EQ(Input::LastDevice(), InputDevice::KeyboardMouse) << "a key takes the prompts back";
  // Pulled out while held: released at once, and nothing stays tilted.
  Input::QueueGamepadCount(0);
  Step();
  EXPECT_FALSE(Input::GamepadConnected());
  // No button event was queued; the release edge comes from the pad count dropping to 0.
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
}

}  // namespace
