// The walking characters' locomotion: move lengths, the obstacle ray, jumping and landing, the
// grounder, the missing-grounder message, and the animator-state bool components.
#include "core/Kel_CharacterController.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "support/CharacterFixture.h"

using namespace engine;

namespace {

class Kel_CharacterControllerTest : public bctest::CharacterFixture {};

TEST_F(Kel_CharacterControllerTest, AMoveLongerThanOneMovesAsItsDirection) {
  // The two start ten units apart so that neither gets in the other's way; each start is
  // subtracted below, which leaves displacements that can be compared directly.
  Kel_CharacterController* twice = Character({-5, 0, 0});
  Kel_CharacterController* once = Character({5, 0, 0});
  Driver(twice).move = {0, 0, 2};
  Driver(once).move = {0, 0, 1};
  StepSeconds(1);
  const Vector3 a = twice->GetTransform().Position() - Vector3(-5, 0, 0);
  const Vector3 b = once->GetTransform().Position() - Vector3(5, 0, 0);
  EXPECT_LT(glm::length(a - b), 5e-3f);
  EXPECT_FLOAT_EQ(twice->m_ForwardAmount, 1.0f);
  EXPECT_TRUE(twice->m_IsGrounded);
  // Full forward is a run: the top of the run speed range, 5 units a second.
  EXPECT_NEAR(a.z, 5.0f, 0.5f);
  EXPECT_NEAR(a.y, 0.0f, 0.02f) << "kept on the ground";
  EXPECT_FLOAT_EQ(Anim(twice).GetFloat("Walk"), 1.0f);
  EXPECT_TRUE(Anim(twice).GetBool("OnGround"));
  // Half the stick walks at the walking speed.
  Driver(once).move = {0, 0, 0.5f};
  // Measured from here because this character has already run for a second. Half input at 2 units
  // a second should cover 0.5 * 2 = 1 unit, give or take a quarter.
  const float z0 = once->GetTransform().Position().z;
  StepSeconds(1);
  EXPECT_NEAR(once->GetTransform().Position().z - z0, 0.5f * 2, 0.25f);
}

TEST_F(Kel_CharacterControllerTest, AnObstacleAheadStopsForwardMotionButNotTurning) {
  GameObject* wall = world().CreateGameObject("Wall");
  // The layer must match ForwardMask below, or the obstacle ray passes through the wall.
  wall->SetLayer(8);
  // Centre at z 0.7 with a depth of 0.2 puts the near face at 0.6, inside the cast distance of 1.
  wall->GetTransform().SetPosition({0, 1, 0.7f});
  wall->AddComponent<BoxCollider>()->SetSize({4, 2, 0.2f});
  Kel_CharacterController* k = Character({0, 0, 0});
  k->ForwardMask = 1u << 8;
  k->ForwarCastDistance = 1.0f;  // the wall stands 0.6 ahead
  // The small x part gives the character something to turn toward while z pushes it at the wall.
  Driver(k).move = {0.3f, 0, 1};
  Step(3);
  EXPECT_FALSE(k->CanMoveForward);
  EXPECT_EQ(k->m_ForwardAmount, 0.0f);
  EXPECT_FALSE(Anim(k).GetBool("CanMove"));
  EXPECT_GT(k->m_TurnAmount, 0.0f);
  // Taken after the block has set in, so the change over the next ten steps is turning done while
  // forward motion is stopped.
  const Vector3 before = k->GetTransform().Forward();
  Step(10);
  EXPECT_GT(k->GetTransform().Forward().x, before.x + 0.05f) << "still turns toward the move";
  EXPECT_LT(k->GetTransform().Position().z, 0.1f) << "did not walk into the wall";
}

TEST_F(Kel_CharacterControllerTest, AJumpRisesAtItsPowerAndClearsTheGroundRaysUntilFalling) {
  Kel_CharacterController* k = Character({0, 0, 0});
  Step(5);
  ASSERT_TRUE(k->m_IsGrounded);
  // Called directly instead of through the driver, so the launch speed and the cleared distances
  // can be read before a step changes them.
  k->Move(Vector3(0), true);
  EXPECT_FLOAT_EQ(k->m_Rigidbody->Velocity().y, 12.0f);
  EXPECT_FALSE(k->m_IsGrounded);
  EXPECT_EQ(k->m_GroundCheckDistance, 0.0f);
  EXPECT_EQ(k->m_GroundCheckDistanceOffset, 0.0f);
  Step(3);
  EXPECT_GT(k->GetTransform().Position().y, 0.2f) << "in the air";
  EXPECT_FLOAT_EQ(k->m_GroundCheckDistance, 0.01f) << "short rays while rising";
  EXPECT_TRUE(Anim(k).GetBool("Jumping"));
  while (k->m_Rigidbody->Velocity().y >= 0 && world().GetTime().time < 5) Step();
  // The loop above ends on the first negative vertical speed, or at world time 5 if the character
  // never falls. These steps let the controller act on the fall.
  Step(2);
  EXPECT_FLOAT_EQ(k->m_GroundCheckDistance, 0.2f) << "restored once falling";
  EXPECT_FLOAT_EQ(k->m_GroundCheckDistanceOffset, 0.1f);
}

TEST_F(Kel_CharacterControllerTest, LandsIntoLandStandingAndRunLandMoving) {
  struct Case {
    Vector3 move;
    const char* state;
  };
  for (const Case& c : {Case{{0, 0, 0}, "Land"}, Case{{0, 0, 1}, "RunLand"}}) {
    SCOPED_TRACE(c.state);
    Kel_CharacterController* k = Character({0, 0, 0});
    Step(5);
    Driver(k).move = c.move;
    Driver(k).jump = true;
    std::string seen;
    // At most 240 steps, so a landing that never comes fails the comparison with an empty name
    // instead of hanging.
    for (int i = 0; i < 60 * 4 && seen.empty(); ++i) {
      Step();
      for (const char* s : {"Land", "RunLand"}) {
        // The next state counts as well, so the landing is caught while its cross-fade is still
        // running.
        if (Anim(k).GetCurrentAnimatorStateInfo(0).IsName(s) || Anim(k).GetNextAnimatorStateInfo(0).IsName(s)) seen = s;
      }
    }
    EXPECT_EQ(seen, c.state);
    EXPECT_TRUE(k->m_IsGrounded);
    // Both cases start at the origin, so the first character has to be gone before the second is
    // made.
    world().DestroyImmediate(&k->GetGameObject());
  }
}

TEST_F(Kel_CharacterControllerTest, WithoutAGrounderItSaysSoAndStaysPut) {
  // The second argument leaves the grounder out. The message is expected before any step has run.
  Kel_CharacterController* k = Character({0, 0, 0}, false);
  EXPECT_TRUE(Logged("There is No Grounder Assign To this Object"));
  Driver(k).move = {0, 0, 1};
  StepSeconds(1);
  EXPECT_LT(glm::length(k->GetTransform().Position()), 0.05f);
  EXPECT_EQ(k->m_ForwardAmount, 0.0f);
  EXPECT_FLOAT_EQ(Anim(k).GetFloat("Walk"), 0.0f) << "the animator is not driven";
}

TEST_F(Kel_CharacterControllerTest, TheGrounderEasesOntoTheMeanHeightAndMissesOverNothing) {
  GameObject* step = world().CreateGameObject("Step");
  step->GetTransform().SetPosition({10, 0.05f, 0});
  step->AddComponent<BoxCollider>()->SetSize({2, 0.1f, 2});  // top at 0.1
  GameObject* probe = world().CreateGameObject("Probe");
  probe->GetTransform().SetPosition({10, 0, 0});
  Grounder* g = probe->AddComponent<Grounder>();
  // The step reaches one unit from its centre along z, so offsets 0 and 0.5 hit its top and offset
  // 3 falls beyond it.
  g->GroundCheckOffset = {{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 3}};  // the last one is off the step: over the floor
  g->PositionSpeed = 10;
  Step();
  ASSERT_TRUE(g->Grounded(&probe->GetTransform(), 0.3f, 0.1f, Physics::DefaultRaycastLayers, nullptr));
  // N + 1 values: the node's 0, two hits at 0.1 and one at the floor's 0.
  const float target = (0 + 0.1f + 0.1f + 0) / 4;
  // No step lies between the Grounded call and this read, so it is the same delta the easing used.
  const float dt = Time::DeltaTime();
  // The target is 0.2 / 4 = 0.05. With a delta of 0.02, for example, the eased share is 1 -
  // e^-0.2, about 0.18, and the probe rises about 0.009.
  EXPECT_NEAR(probe->GetTransform().Position().y, target * (1 - std::exp(-10 * dt)), 1e-4f);

  // A miss must return false and leave the height alone, with no easing toward a mean of nothing.
  probe->GetTransform().SetPosition({0, 5, 0});  // high above everything
  EXPECT_FALSE(g->Grounded(&probe->GetTransform(), 0.3f, 0.1f, Physics::DefaultRaycastLayers, nullptr));
  EXPECT_FLOAT_EQ(probe->GetTransform().Position().y, 5.0f);
}

TEST_F(Kel_CharacterControllerTest, StateBoolsAreSetOnEntryUpdateAndExit) {
  Kel_CharacterController* k = Character({0, 0, 0});
  Animator& a = Anim(k);
  // With the component off, only the Advance calls below move the state machine, so each one is a
  // known pass.
  a.SetEnabled(false);  // passes by hand
  a.Play("Idle");
  a.SetBool("StickToGround", true);
  a.Advance(0.1f);
  EXPECT_FALSE(a.GetBool("StickToGround")) << "the defaults set false on entry and update";
  a.SetBool("StickToGround", true);
  // A zero-length fade leaves Idle within the next Advance, which is what brings its exit into
  // play.
  a.CrossFadeInFixedTime("Land", 0);
  a.Advance(0.1f);
  EXPECT_FALSE(a.GetBool("StickToGround")) << "and on exit";
  // Land clears "Jumping" when it is left, not before.
  a.SetBool("Jumping", true);
  a.Advance(0.1f);
  EXPECT_TRUE(a.GetBool("Jumping"));
  a.CrossFadeInFixedTime("Jump", 0);
  a.Advance(0.1f);
  EXPECT_TRUE(a.GetBool("Jumping")) << "Jump holds it";
  // Passing through RunLand and on to Idle gives the flag a landing state to be cleared by; only
  // the end result is checked.
  a.CrossFadeInFixedTime("RunLand", 0);
  a.Advance(0.1f);
  a.CrossFadeInFixedTime("Idle", 0);
  a.Advance(0.1f);
  EXPECT_FALSE(a.GetBool("Jumping"));
}

}  // namespace
