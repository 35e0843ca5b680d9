// The spoon that circles the bowl seen from above: dragged by a finger it runs on its circle
// towards the finger; let go, it drifts back home.
#include "pizza/SpoonCircularHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SpoonCircularHandlerTest : public bctest::WorldFixture {};

TEST_F(SpoonCircularHandlerTest, TheBowlSpoonCirclesAfterAFinger) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera"}]},
    {"id": "bowl", "name": "Bowl", "transform": {"position": [0, 0, 0]}},
    {"name": "Bowl Spoon", "transform": {"position": [-1.5, 0, 0]}, "components": [{"type": "SphereCollider", "radius": 0.2},
      {"type": "SpoonCircularHandler", "centerPoint": {"ref": "bowl"}, "radius": 1.5}]}]})");
  Step();
  Camera* cam = FindPath("Main Camera")->GetComponent<Camera>();
  auto screen = [&](Vector3 w) {
    const Vector3 s = cam->WorldToScreenPoint(w);
    return Vector2(s.x, s.y);
  };
  // The circling spoon seen from above: the finger goes round to the far side of the bowl.
  GameObject* circling = FindPath("Bowl Spoon");
  Input::QueueTouchDown(1, screen({-1.5f, 0, 0}));
  Step();
  ASSERT_TRUE(circling->GetComponent<SpoonCircularHandler>()->isDragging);
  Input::QueueTouchMove(1, screen({0, 0, 3}));
  Step();
  EXPECT_NEAR(circling->GetTransform().Position().x, 0, 1e-3) << "on the circle, towards the finger";
  EXPECT_NEAR(circling->GetTransform().Position().z, 1.5f, 1e-3);
  Input::QueueTouchUp(1, screen({0, 0, 3}));
  Step(12);
  EXPECT_NEAR(circling->GetTransform().Position().x, -1.5f, 1e-2) << "let go, it drifts home";
}

}  // namespace
