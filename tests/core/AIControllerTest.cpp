// Characters walking to a target over the navigation mesh: standing when already within the
// stopping distance, walking and stopping short otherwise, following a target that moves away,
// and the agent kept on the character.
#include "core/AIController.h"

#include <gtest/gtest.h>

#include "platform/nav/NavMeshSurface.h"
#include "support/CharacterFixture.h"

using namespace engine;

namespace {

class AIControllerTest : public bctest::CharacterFixture {
 protected:
  AIControllerTest() {
    NavMeshSurface* s = world().CreateGameObject("Nav")->AddComponent<NavMeshSurface>();
    s->buildOnStart = false;
    EXPECT_TRUE(s->Build());
  }
  // An NPC at `at` with its agent on a child node, walking to a target node at `goal`.
  AIController* Npc(const Vector3& at, const Vector3& goal) {
    Kel_CharacterController* k = Character(at, true, false);
    GameObject* agentNode = world().CreateGameObject("Agent", &k->GetTransform());
    agentNode->AddComponent<NavMeshAgent>()->speed = 2;
    target_ = world().CreateGameObject("Target");
    target_->GetTransform().SetPosition(goal);
    AIController* ai = k->GetGameObject().AddComponent<AIController>();
    ai->SetTarget(&target_->GetTransform());
    Step();
    return ai;
  }
  static float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector3(a.x - b.x, 0, a.z - b.z)); }
  GameObject* target_ = nullptr;
};

TEST_F(AIControllerTest, ATargetWithinTheStoppingDistanceIsNotWalkedTo) {
  AIController* ai = Npc({0, 0, 0}, {0, 0, 1.5f});
  ASSERT_TRUE(ai->agent.Get());
  EXPECT_EQ(ai->agent->GetTransform().Parent(), &ai->GetTransform());
  EXPECT_FALSE(ai->agent->updateRotation);
  StepSeconds(2);
  EXPECT_LT(glm::length(ai->GetTransform().Position() - Vector3(0, 0, 0)), 0.01f);
  EXPECT_TRUE(ai->ReachDestination());
  EXPECT_EQ(ai->character->m_ForwardAmount, 0.0f);
}

TEST_F(AIControllerTest, WalksToItsTargetStopsShortAndFollowsItWhenItMoves) {
  AIController* ai = Npc({0, 0, 0}, {0, 0, 8});
  StepSeconds(0.5);
  EXPECT_FALSE(ai->ReachDestination());
  EXPECT_GT(ai->character->m_ForwardAmount, 0.1f);
  StepSeconds(10);
  EXPECT_TRUE(ai->ReachDestination());
  const float gap = Flat(ai->GetTransform().Position(), {0, 0, 8});
  // The character runs at its own speed while the agent brakes, so it ends a little inside.
  EXPECT_LE(gap, 2.3f);
  EXPECT_GT(gap, 0.5f);
  EXPECT_LT(Flat(ai->agent->GetTransform().Position(), ai->GetTransform().Position()), 0.5f) << "agent kept on the body";
  // The target walks off to the side: the NPC turns and follows.
  target_->GetTransform().SetPosition({8, 0, 8});
  StepSeconds(10);
  EXPECT_LE(Flat(ai->GetTransform().Position(), {8, 0, 8}), 2.3f);
  // No target: it stands.
  ai->SetTarget(nullptr);
  const Vector3 at = ai->GetTransform().Position();
  StepSeconds(1);
  EXPECT_LT(Flat(ai->GetTransform().Position(), at), 0.05f);
}

}  // namespace
