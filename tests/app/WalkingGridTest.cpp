// The automated player's walking grid: straight when the way is clear, around walls when not,
// with every leg of the route clear for a body and the end in sight of the target.
#include "app/WalkingGrid.h"
#include "platform/physics/Physics.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr float kApproach = 1.65f;  // the player's reach and a half metre, as the player asks

class WalkingGridTest : public bctest::WorldFixture {
 protected:
  // A floor, and walls given as "x z width depth" boxes two metres high.
  void Room(const std::string& walls) {
    std::string json = R"({"scene": "Room", "objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [40, 1, 40]},
       "components": [{"type": "BoxCollider"}]})";
    json += walls;
    json += "]}";
    LoadSceneJson(json, true, "Room");
    Step();
  }
  static std::string Wall(float x, float z, float width, float depth) {
    return R"(, {"name": "Wall", "transform": {"position": [)" + std::to_string(x) + ", 1, " +
           std::to_string(z) + R"(], "scale": [)" + std::to_string(width) + ", 2, " + std::to_string(depth) +
           R"(]}, "components": [{"type": "BoxCollider"}]})";
  }
  // In sight: nothing fixed between the eye over `at` and the target.
  static bool Sees(const Vector3& at, const Vector3& target) {
    const Vector3 eye(at.x, 1.6f, at.z);
    const Vector3 d = target - eye;
    return !Physics::Raycast(eye, glm::normalize(d), glm::length(d), 1u << 0,
                             QueryTriggerInteraction::Ignore);
  }
  std::vector<Vector3> RouteTo(const Vector3& from, const Vector3& target,
                               const std::string& scene = "Room") {
    return grid.Route(
        from, target, kApproach, [&](const Vector3& at) { return Sees(at, target); }, nullptr, scene);
  }
  bc::WalkingGrid grid;
};

TEST_F(WalkingGridTest, AClearWayNeedsNoRouteAndNoGrid) {
  Room("");
  EXPECT_TRUE(RouteTo({0, 0, -3}, {0, 1, 3}).empty());
  EXPECT_EQ(grid.PointCount(), 0u) << "the grid is built only when the straight way will not do";
}

TEST_F(WalkingGridTest, ARouteGoesAroundAWallWithEveryLegClearAndEndsInSight) {
  Room(Wall(0, 0, 6, 0.2f));
  const Vector3 from(0, 0, -3), target(0, 1, 3);
  ASSERT_FALSE(bc::WalkingGrid::Clear(from, {0, 0, 3}, nullptr));
  const std::vector<Vector3> route = RouteTo(from, target);
  ASSERT_FALSE(route.empty());
  Vector3 at = from;
  for (const Vector3& p : route) {
    EXPECT_TRUE(bc::WalkingGrid::Clear(at, p, nullptr)) << "leg to " << p.x << ", " << p.z;
    at = p;
  }
  EXPECT_GT(std::abs(route.front().x), 3.0f) << "round one end of the wall";
  const Vector3 last = route.back();
  const Vector3 leg(target.x - last.x, 0, target.z - last.z);
  const Vector3 stand =
      glm::length(leg) <= kApproach ? last : Vector3(target.x, 0, target.z) - glm::normalize(leg) * kApproach;
  EXPECT_TRUE(bc::WalkingGrid::Clear(last, stand, nullptr)) << "the rest is walked straight";
  EXPECT_TRUE(Sees(stand, target));
}

TEST_F(WalkingGridTest, ATargetShutInGivesNoRoute) {
  Room(Wall(0, 2, 6, 0.2f) + Wall(0, 5, 6, 0.2f) + Wall(-3, 3.5f, 0.2f, 3.2f) + Wall(3, 3.5f, 0.2f, 3.2f));
  EXPECT_TRUE(RouteTo({0, 0, -3}, {0, 1, 3.5f}).empty());
  EXPECT_GT(grid.PointCount(), 0u);
}

TEST_F(WalkingGridTest, TheGridIsBuiltOncePerSceneAndAStartInsideAnotherBodyIsNotClear) {
  Room(Wall(0, 0, 6, 0.2f));
  RouteTo({0, 0, -3}, {0, 1, 3});
  RouteTo({0, 0, 3}, {0, 1, -3});
  EXPECT_EQ(LogCount("autoplay: walking grid of"), 1);
  RouteTo({0, 0, -3}, {0, 1, 3}, "Other");
  EXPECT_EQ(LogCount("autoplay: walking grid of"), 2);

  // Pressed into the wall: not clear, unless the wall is the walker's own body or the start is not checked.
  const Vector3 inWall(0, 0, 0.3f);
  GameObject* wall = world().Find("Wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_FALSE(bc::WalkingGrid::Clear(inWall, {0, 0, 3}, nullptr));
  EXPECT_TRUE(bc::WalkingGrid::Clear(inWall, {0, 0, 3}, wall));
  EXPECT_TRUE(bc::WalkingGrid::Clear(inWall, {0, 0, 3}, nullptr, bc::WalkingGrid::kClearance, false));
}

}  // namespace
