// The gameplay scene's layout as a player meets it: the street loads on top of the shop, focus
// shots reach their cameras without passing through a wall, and nobody can walk off the world.
#include "core/CameraFocus.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"

#include "support/WorldFixture.h"
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Physics;
using engine::Vector3;

class GameplayLayout : public bctest::WorldFixture {
 protected:
  void SetUp() override {
    LoadScene("GamePlay");
    Step(3);  // the environment scene comes in at the end of the first frame
  }
  // What a straight line from `a` to `b` runs into on the default (wall) layer, the player aside;
  // empty when nothing.
  std::string Blocker(Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    for (const auto& hit : Physics::RaycastAll(a, d / glm::length(d), glm::length(d), 1u,
                                               engine::QueryTriggerInteraction::Ignore)) {
      if (hit.gameObject->Name() != "Player") return hit.gameObject->Name();
    }
    return {};
  }
};

TEST_F(GameplayLayout, TheStreetIsLoadedOnTopOfTheShop) {
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("Street").IsValid());
  EXPECT_NE(FindPath("Houses/HouseLeft"), nullptr);
  EXPECT_NE(FindPath("Shop/Counter"), nullptr);
}

TEST_F(GameplayLayout, FocusShotsReachTheirCamerasFromEveryStartWithoutCrossingAWall) {
  std::vector<Vector3> eyes;
  for (const char* path : {"GamePlayManager/TutorialStart", "GamePlayManager/Start"}) {
    if (GameObject* g = FindPath(path)) eyes.push_back(g->GetTransform().Position() + Vector3(0, 1.6f, 0));
  }
  ASSERT_FALSE(eyes.empty());
  const auto focuses = world().FindObjectsOfType<CameraFocus>(true);
  ASSERT_FALSE(focuses.empty());
  for (const CameraFocus* f : focuses) {
    ASSERT_TRUE(f->VirtualCameraFocus) << f->GetGameObject().Name();
    const Vector3 cam = f->VirtualCameraFocus->GetTransform().Position();
    for (const Vector3& eye : eyes) {
      // The blend runs the straight line both ways; either direction must be clear.
      EXPECT_EQ(Blocker(eye, cam), "") << f->GetGameObject().Name() << " from " << eye.x << "," << eye.z;
      EXPECT_EQ(Blocker(cam, eye), "") << f->GetGameObject().Name() << " back to " << eye.x << "," << eye.z;
    }
  }
}

TEST_F(GameplayLayout, InvisibleWallsCloseTheWorldInEveryDirection) {
  const Vector3 centre(0, 1.0f, -6.0f);
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) / 16.0f * 6.2831853f;
    const Vector3 dir(std::cos(a), 0, std::sin(a));
    const auto hit = Physics::Raycast(centre, dir, 60.0f, 1u, engine::QueryTriggerInteraction::Ignore);
    EXPECT_TRUE(hit.has_value()) << "open towards " << dir.x << "," << dir.z;
  }
  // The walls stand higher than a jump.
  const GameObject* front = FindPath("Street/WorldBounds/Front");
  ASSERT_NE(front, nullptr);
  EXPECT_GE(front->GetTransform().LocalScale().y, 3.0f);
}

}  // namespace
