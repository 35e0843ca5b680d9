// Pointer presses on colliders: mouse, touch and a mouse acting as a touch, as a player gives them.
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include "PhysicsFixture.h"
#include <gtest/gtest.h>

namespace physics_test {
namespace {

// Feeds queued pointer events through the input system and counts the presses and releases that
// colliders' logs receive. Each parameterised test runs for all three pointers: the constructor
// sets up the camera and input mode, then Down, Move and Up queue events and step once, so their
// messages have arrived when they return. The camera's screen centre looks at the world origin,
// where targets are placed.
enum class Pointer { Mouse, Touch, MouseAsTouch };

class PointerTest : public PhysicsTest, public ::testing::WithParamInterface<Pointer> {
 protected:
  PointerTest() {
    // Set to true or false for each case, so the mode of the case before doesn't carry over.
    Input::SetMouseAsTouch(GetParam() == Pointer::MouseAsTouch);
    GameObject* eye = Object("Eye", {0, 0, -10});
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
  }
  Vector2 Centre() const { return {Screen::Width() / 2.0f, Screen::Height() / 2.0f}; }
  Vector2 Corner() const { return {5, 5}; }
  // A mouse needs its move queued before the button, or the press would land at the old position.
  // MouseAsTouch takes the mouse branch too. The finger id 3 must be the same in Down, Move and Up
  // to stay one touch.
  void Down(Vector2 at) {
    if (GetParam() == Pointer::Touch) {
      Input::QueueTouchDown(3, at);
    } else {
      Input::QueueMouseMove(at);
      Input::QueueMouseButton(0, true);
    }
    Step();
  }
  void Move(Vector2 to) {
    if (GetParam() == Pointer::Touch) {
      Input::QueueTouchMove(3, to);
    } else {
      Input::QueueMouseMove(to);
    }
    Step();
  }
  void Up(Vector2 at) {
    if (GetParam() == Pointer::Touch) {
      Input::QueueTouchUp(3, at);
    } else {
      Input::QueueMouseMove(at);
      Input::QueueMouseButton(0, false);
    }
    Step();
  }
};

TEST_P(PointerTest, APressOnAColliderAndTheReleaseAfterItReachTheSameObject) {
  BoxCollider* pin = Box("RollingPin", {0, 0, 0});
  MessageLog* log = Log(pin);
  Step();
  Down(Centre());
  EXPECT_EQ(log->pressed, 1);
  EXPECT_EQ(log->released, 0);
  Move(Corner());
  Move(Centre());
  EXPECT_EQ(log->pressed, 1) << "moving is no new press";
  Move(Corner());
  Up(Corner());
  EXPECT_EQ(log->released, 1) << "released away from the pin, still its release";
  Step(3);
  EXPECT_EQ(log->pressed, 1);
  EXPECT_EQ(log->released, 1);
}

TEST_P(PointerTest, APressBesideTheColliderOrOnAnUnseenLayerReachesNothing) {
  BoxCollider* spoon = Box("Spoon", {0, 0, 0});
  MessageLog* log = Log(spoon);
  Box("Hidden", {3, 0, 0})->GetGameObject().SetLayer(Physics::IgnoreRaycastLayer);
  Camera* camera = Camera::Main();
  // The second press is aimed at the hidden box's own place on the screen, so it is the layer, not
  // a miss, that is put to the test.
  const Vector3 hidden = camera->WorldToScreenPoint({3, 0, 0});
  Down(Corner());
  Up(Centre());
  Down({hidden.x, hidden.y});
  Up({hidden.x, hidden.y});
  EXPECT_EQ(log->pressed, 0);
  EXPECT_EQ(log->released, 0) << "a release over the spoon after a press elsewhere is not its release";
}

TEST_P(PointerTest, APressOnAChildColliderAlsoReachesItsBodysObject) {
  GameObject* mixer = Object("Mixer", {0, 0, 0});
  mixer->AddComponent<Rigidbody>()->SetIsKinematic(true);
  MessageLog* mixerLog = mixer->AddComponent<MessageLog>();
  MessageLog* handleLog = Log(Box("Handle", {0, 0, 0}, {1, 1, 1}, &mixer->GetTransform()));
  Down(Centre());
  Up(Centre());
  EXPECT_EQ(mixerLog->pressed, 1);
  EXPECT_EQ(handleLog->pressed, 1);
  EXPECT_EQ(mixerLog->released, 1);
  EXPECT_EQ(handleLog->released, 1);
}

// Indexed by enum value, so the names must keep the order of Pointer.
std::string PointerName(const ::testing::TestParamInfo<Pointer>& info) {
  static const char* names[] = {"Mouse", "Touch", "MouseAsTouch"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryPointer, PointerTest,
                         ::testing::Values(Pointer::Mouse, Pointer::Touch, Pointer::MouseAsTouch),
                         PointerName);

// Both button changes are queued before a single Step(). Input that looked just at the button's
// final state would see it up and miss the click.
TEST_F(PhysicsTest, AClickWithinOneFrameIsAPressAndARelease) {
  GameObject* eye = Object("Eye", {0, 0, -10});
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  MessageLog* log = Log(Box("Button", {0, 0, 0}));
  Input::QueueMouseMove({Screen::Width() / 2.0f, Screen::Height() / 2.0f});
  Input::QueueMouseButton(0, true);
  Input::QueueMouseButton(0, false);
  Step();
  EXPECT_EQ(log->pressed, 1);
  EXPECT_EQ(log->released, 1);
}

}  // namespace
}  // namespace physics_test
