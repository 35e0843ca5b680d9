// Transforms in a hierarchy: world placement kept or reset across a change of parent.
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class TransformTest : public bctest::WorldFixture {};

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPlacement) {
  GameObject* parent = world().CreateGameObject("parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetRotation(math::Euler(0, 90, 0));
  parent->GetTransform().SetLocalScale({2, 2, 2});
  GameObject* child = world().CreateGameObject("child");
  child->GetTransform().SetPosition({1, 2, 3});

  child->GetTransform().SetParent(&parent->GetTransform(), true);
  EXPECT_NEAR(glm::distance(child->GetTransform().Position(), Vector3(1, 2, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(child->GetTransform().LossyScale().x, 1.0f, 1e-5f);

  child->GetTransform().SetParent(nullptr);
  child->GetTransform().SetParent(&parent->GetTransform(), false);
  EXPECT_NEAR(glm::distance(child->GetTransform().LocalPosition(), Vector3(1, 2, 3)), 0.0f, 1e-4f);
  // Local (1,2,3) under a parent turned 90 degrees about y and scaled 2: x' = 10 + 2*3, z' = -2*1.
  EXPECT_NEAR(glm::distance(child->GetTransform().Position(), Vector3(16, 4, -2)), 0.0f, 1e-4f);
}

}  // namespace
