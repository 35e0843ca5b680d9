// The gameplay scene's layout as a player meets it: the street loads on top of the shop, focus
// shots reach their cameras without passing through a wall, and nobody can walk off the world.
#include "core/CameraFocus.h"
#include "core/UIManager.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"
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

TEST_F(GameplayLayout, FocusShotsReachTheirCamerasWithoutCrossingAWall) {
  // Where the player stands when a shot can start: on the pavement (the first day opens there)
  // or inside the shop (service shots). A camera in the shop is reached from inside, one outside
  // from the street; the first day's counter shot starts on the street wherever its camera is.
  auto eye = [&](const char* path) {
    GameObject* g = FindPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? g->GetTransform().Position() + Vector3(0, 1.6f, 0) : Vector3(0);
  };
  const std::vector<Vector3> street = {eye("GamePlayManager/TutorialStart"), eye("GamePlayManager/Start")};
  const std::vector<Vector3> shop = {eye("GamePlayManager/InShop")};
  // The back kitchen next door (the pizza day) stands on its own, from x 139.
  const std::vector<Vector3> kitchen = {eye("Activity1 The Pizza Order/KitchenStart")};
  const auto focuses = world().FindObjectsOfType<CameraFocus>(true);
  ASSERT_FALSE(focuses.empty());
  for (const CameraFocus* f : focuses) {
    ASSERT_TRUE(f->VirtualCameraFocus) << f->GetGameObject().Name();
    const Vector3 cam = f->VirtualCameraFocus->GetTransform().Position();
    const bool inside = std::abs(cam.x) < 6 && std::abs(cam.z) < 5;
    const bool opensTheDay = f->GetGameObject().Name() == "CounterFocus";
    const bool inKitchen = cam.x > 139;
    for (const Vector3& from : inKitchen ? kitchen : (inside && !opensTheDay) ? shop : street) {
      // The blend runs the straight line both ways; either direction must be clear.
      EXPECT_EQ(Blocker(from, cam), "") << f->GetGameObject().Name() << " from " << from.x << "," << from.z;
      EXPECT_EQ(Blocker(cam, from), "") << f->GetGameObject().Name() << " back to " << from.x << "," << from.z;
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

// The day-complete window at a desktop size and a landscape phone's: its buttons and the day's
// figures each have a place of their own, inside the screen.
TEST_F(GameplayLayout, TheCompletePanelsButtonsAndFiguresDoNotOverlapOnDesktopOrPhone) {
  struct Box {
    std::string name;
    float x0, y0, x1, y1;
  };
  const auto box = [&](const std::string& name) {
    GameObject* g = FindPath("HUD Canvas/MissionComplete/Window/" + name);
    EXPECT_NE(g, nullptr) << name;
    Vector3 c[4];
    if (g) g->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return Box{name, c[0].x, c[0].y, c[2].x, c[2].y};
  };
  UIManager::Instance()->MissionComplete();
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 360}}) {
    engine::Screen::SetSize(w, h);
    StepSeconds(1);  // the panel pops in and lays out for the size
    const std::vector<Box> boxes = {box("Next"), box("Home"), box("Rate"), box("Summary"), box("Reward")};
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& a = boxes[i];
      EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= w && a.y1 <= h) << a.name << " leaves the " << w << "x" << h << " screen";
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& b = boxes[j];
        const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
        EXPECT_TRUE(apart) << a.name << " overlaps " << b.name << " at " << w << "x" << h;
      }
    }
  }
  engine::Screen::SetSize(1280, 720);
}

}  // namespace
