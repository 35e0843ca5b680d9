// The spoon in the glass: pressed on, it follows the pointer (the mouse or a finger) but never
// leaves the circle round the glass's centre, and it faces the centre; let go, it stays where it is.
#include "pizza/DragSpoonInsideGlass.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A spoon in a glass of radius 0.3 at the origin, seen from 5 m in front.
class DragSpoonInsideGlassTest : public bctest::WorldFixture {
 protected:
  void SetUp() override {
    LoadSceneJson(R"({"scene": "Test", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -5]}, "components": [{"type": "Camera"}]},
      {"id": "glass", "name": "Glass", "transform": {"position": [0, 0, 0]}},
      {"name": "Spoon", "transform": {"position": [0.1, 0, 0]}, "components": [{"type": "SphereCollider", "radius": 0.2},
        {"type": "DragSpoonInsideGlass", "glassCenter": {"ref": "glass"}, "maxRadius": 0.3}]}]})");
    Step();
    spoon = FindPath("Spoon");
    cam = FindPath("Main Camera")->GetComponent<Camera>();
  }
  // Where a world point shows on the screen.
  Vector2 screen(Vector3 w) const {
    const Vector3 s = cam->WorldToScreenPoint(w);
    return Vector2(s.x, s.y);
  }
  GameObject* spoon = nullptr;
  Camera* cam = nullptr;
};

TEST_F(DragSpoonInsideGlassTest, TheSpoonFollowsThePointerWithinTheGlass) {
  Input::QueueMouseMove(screen({0.1f, 0, 0}));
  Input::QueueMouseButton(0, true);
  Step();
  ASSERT_TRUE(spoon->GetComponent<DragSpoonInsideGlass>()->isDragging);
  Input::QueueMouseMove(screen({0.2f, 0.1f, 0}));
  Step();
  EXPECT_NEAR(spoon->GetTransform().Position().x, 0.2f, 1e-3) << "inside the circle it follows";
  EXPECT_NEAR(spoon->GetTransform().Position().y, 0.1f, 1e-3);
  Input::QueueMouseMove(screen({2, 0, 0}));
  Step();
  EXPECT_NEAR(glm::length(spoon->GetTransform().Position()), 0.3f, 1e-3) << "held at the glass's edge";
  EXPECT_NEAR(spoon->GetTransform().Forward().x, -1, 1e-3) << "facing the centre";
  Input::QueueMouseButton(0, false);
  Step();
  Input::QueueMouseMove(screen({0, -2, 0}));
  Step();
  EXPECT_NEAR(spoon->GetTransform().Position().x, 0.3f, 1e-3) << "let go, it stays";
}

TEST_F(DragSpoonInsideGlassTest, TheGlassSpoonFollowsAFingerToo) {
  Input::QueueTouchDown(1, screen({0.1f, 0, 0}));
  Step();
  ASSERT_TRUE(spoon->GetComponent<DragSpoonInsideGlass>()->isDragging);
  Input::QueueTouchMove(1, screen({-0.1f, 0.2f, 0}));
  Step();
  EXPECT_NEAR(spoon->GetTransform().Position().x, -0.1f, 1e-3);
  EXPECT_NEAR(spoon->GetTransform().Position().y, 0.2f, 1e-3);
  Input::QueueTouchUp(1, screen({-0.1f, 0.2f, 0}));
  Step();
  EXPECT_FALSE(spoon->GetComponent<DragSpoonInsideGlass>()->isDragging);
}

}  // namespace
