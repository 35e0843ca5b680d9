// The joystick driver of a third-person character: camera-relative moves, walking at half the
// stick until the run toggle, jumps, the missing-camera warning and world-relative moves.
#include "core/ControllerInputManager.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "support/CharacterFixture.h"

using namespace engine;

namespace {

// Drives a physics character with queued key events and reads the result from the driver's fields
// and the character's position. The fixture puts a GameManager in the world before any character
// exists; Player then builds the character with its driver and runs one step. A queued key stays
// down until its release is queued, so the tests let go of W and D themselves before they measure
// something else.
class ControllerInputManagerTest : public bctest::CharacterFixture {
 protected:
  ControllerInputManagerTest() { world().CreateGameObject("GameManager")->AddComponent<GameManager>(); }
  // m_Cam is assigned before the first Step, so the driver starts up already knowing its camera,
  // or that it has none; the warning test relies on this.
  ControllerInputManager* Player(Transform* cam) {
    Kel_CharacterController* k = Character({0, 0, 0}, true, false);
    auto* input = k->GetGameObject().AddComponent<ControllerInputManager>();
    input->m_Cam = Ref<Transform>(cam);
    Step();
    return input;
  }
  // Press and release each get their own step, so a second Tap is a fresh press and can flip the
  // run toggle back.
  void Tap(KeyCode key) {
    Input::QueueKey(key, true);
    Step();
    Input::QueueKey(key, false);
    Step();
  }
};

TEST_F(ControllerInputManagerTest, MovesFollowTheCameraAndWalkAtHalfTheStickUntilRunIsToggled) {
  GameObject* cam = world().CreateGameObject("Cam");
  // The 30 degree tilt gives the camera's forward a vertical part, so a y of 0 in m_CamForward can
  // only come from flattening.
  cam->GetTransform().SetEulerAngles({30, 90, 0});  // looking down a little, toward +x
  ControllerInputManager* input = Player(&cam->GetTransform());
  EXPECT_EQ(input->m_Character.Get(), input->GetComponent<Kel_CharacterController>());
  Input::QueueKey(KeyCode::W, true);
  StepSeconds(1);
  EXPECT_NEAR(input->m_CamForward.y, 0.0f, 1e-5f) << "flattened";
  EXPECT_GT(input->m_Move.x, 0.45f);
  EXPECT_LE(glm::length(input->m_Move), 0.5f + 1e-4f) << "walking: half the stick";
  EXPECT_NEAR(input->m_Move.z, 0.0f, 0.02f);
  Tap(KeyCode::LeftShift);
  EXPECT_TRUE(input->m_Run);
  StepSeconds(0.2);
  EXPECT_GT(glm::length(input->m_Move), 0.9f);
  Tap(KeyCode::LeftShift);
  EXPECT_FALSE(input->m_Run);
  Input::QueueKey(KeyCode::W, false);
  // A jump press reaches the character once.
  Kel_CharacterController* k = input->m_Character.Get();
  StepSeconds(0.5);
  Input::QueueKey(KeyCode::Space, true);
  Step();
  // The release is only queued here; no step follows, so both checks see the frame in which Space
  // went down.
  Input::QueueKey(KeyCode::Space, false);
  EXPECT_FALSE(input->m_Jump) << "used at once";
  EXPECT_GT(k->m_Rigidbody->Velocity().y, 1.0f);
}

TEST_F(ControllerInputManagerTest, WithoutACameraItWarnsAndMovesInWorldDirectionsAndCanBeHeld) {
  ControllerInputManager* input = Player(nullptr);
  EXPECT_TRUE(Logged("Warning: no main m_camera found. Third person character needs a Camera tagged \"MainCamera\", for "
                     "m_camera-relative controls."));
  Input::QueueKey(KeyCode::D, true);
  StepSeconds(1);
  EXPECT_GT(input->m_Move.x, 0.45f);
  EXPECT_NEAR(input->m_Move.z, 0.0f, 1e-4f);
  Input::QueueKey(KeyCode::D, false);
  StepSeconds(0.5);
  input->CanControl = false;
  Input::QueueKey(KeyCode::W, true);
  // Taken after D has had half a second to die down and before W is stepped, so leftover speed is
  // not counted as movement.
  const Vector3 at = input->GetTransform().Position();
  StepSeconds(1);
  Input::QueueKey(KeyCode::W, false);
  EXPECT_LT(glm::length(input->GetTransform().Position() - at), 0.05f) << "held still";
}

}  // namespace
