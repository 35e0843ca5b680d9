// The look at the camera: the weight eases in once the camera is outside half the view angle,
// and out while the character moves fast or the camera is ahead.
#include "core/LookAtIKHandler.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "support/CharacterFixture.h"

using namespace engine;

namespace {

class LookAtIKHandlerTest : public bctest::CharacterFixture {};

TEST_F(LookAtIKHandlerTest, TheWeightEasesTowardLookingAndAwayWhileMovingFast) {
  world().CreateGameObject("GameManager")->AddComponent<GameManager>();
  Kel_CharacterController* k = Character({0, 0, 0}, true, false);
  auto* ik = k->m_Character->GetGameObject().AddComponent<LookAtIK>();
  GameObject* cam = world().CreateGameObject("Cam");
  cam->GetTransform().SetPosition({3, 1.6f, 0});  // to the side: 90 degrees off forward
  auto* h = k->GetGameObject().AddComponent<LookAtIKHandler>();
  h->cam = Ref<Transform>(&cam->GetTransform());
  h->viewAngle = 90;
  Step();
  EXPECT_EQ(h->LIK.Get(), ik);
  StepSeconds(0.25);
  EXPECT_TRUE(h->look);
  EXPECT_NEAR(ik->weight, 0.5f, 0.06f) << "two units of weight a second";
  EXPECT_EQ(ik->target.Get(), &cam->GetTransform());
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(ik->weight, 1.0f);
  // Ahead of it: inside half the view angle, so no look.
  cam->GetTransform().SetPosition({0, 1.6f, 3});
  StepSeconds(0.6);
  EXPECT_FALSE(h->look);
  EXPECT_FLOAT_EQ(ik->weight, 0.0f);
  // Beside it again, but running past: no look either.
  cam->GetTransform().SetPosition({3, 1.6f, 0});
  k->m_Rigidbody->SetVelocity({0, 0, 3});
  Step();
  EXPECT_FALSE(h->look);
}

}  // namespace
