// The debug view: collider outlines land in DebugDraw where the colliders are.
#include "platform/render/DebugDraw.h"

#include "PhysicsFixture.h"
#include <gtest/gtest.h>

namespace physics_test {
namespace {

class PhysicsDebugViewTest : public PhysicsTest {
 protected:
  ~PhysicsDebugViewTest() override {
    Physics::SetDebugDrawEnabled(false);
    DebugDraw::SetEnabled(false);
    DebugDraw::Clear();
  }
};

TEST_F(PhysicsDebugViewTest, OutlinesFollowTheCollidersEachFrameOnlyWhenAskedFor) {
  BoxCollider* box = Box("Crate", {1, 2, 3}, {2, 2, 2});
  Step();
  EXPECT_TRUE(DebugDraw::Lines().empty());

  Physics::SetDebugDrawEnabled(true);
  DebugDraw::Clear();
  Step();
  ASSERT_EQ(DebugDraw::Lines().size(), 12u) << "one box, twelve edges";
  for (const DebugLine& line : DebugDraw::Lines()) {
    for (const Vector3& end : {line.from, line.to}) {
      EXPECT_TRUE(Near(glm::abs(end - Vector3(1, 2, 3)), {1, 1, 1}, 1e-4f)) << "each end is a corner";
    }
  }

  box->GetTransform().SetPosition({10, 0, 0});  // after the step: the outline must not lag
  DebugDraw::Clear();
  world().Frame(0.001f);  // a frame without a physics step
  ASSERT_EQ(DebugDraw::Lines().size(), 12u);
  EXPECT_TRUE(Near(glm::abs(DebugDraw::Lines()[0].from - Vector3(10, 0, 0)), {1, 1, 1}, 1e-4f));
}

}  // namespace
}  // namespace physics_test
