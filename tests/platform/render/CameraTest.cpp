// Camera conversions between world, screen and rays in both projections.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/device/Screen.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class CameraTest : public bctest::WorldFixture {
 protected:
  CameraTest() {
    Screen::SetSize(1280, 720);
    GameObject* g = world().CreateGameObject("Main Camera");
    g->SetTag("MainCamera");
    g->GetTransform().SetPosition({1, 2, -10});
    g->GetTransform().SetRotation(math::Euler(10, 20, 0));
    camera = g->AddComponent<Camera>();
  }
  Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenToWorldRoundTripsInBothProjections) {
  for (bool ortho : {false, true}) {
    camera->orthographic = ortho;
    camera->orthographicSize = 4;
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(3, -1, 5), Vector3(-2, 4, 20)}) {
      const Vector3 s = camera->WorldToScreenPoint(p);
      const Vector3 back = camera->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << (ortho ? "ortho " : "persp ") << p.x << "," << p.y;
    }
  }
}

TEST_F(CameraTest, TheScreenCentreLooksAlongTheCameraForward) {
  EXPECT_EQ(Camera::Main(), camera);
  const Ray ray = camera->ScreenPointToRay({640, 360});
  EXPECT_NEAR(glm::dot(ray.direction, camera->GetTransform().Forward()), 1.0f, 1e-5f);
  const Vector3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 7.0f;
  const Vector3 s = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 640, 1e-2);
  EXPECT_NEAR(s.y, 360, 1e-2);
  EXPECT_NEAR(s.z, 7, 1e-4);
  // A point to the camera's right lands right of centre; above lands higher (origin bottom-left).
  EXPECT_GT(camera->WorldToScreenPoint(ahead + camera->GetTransform().Right()).x, 640);
  EXPECT_GT(camera->WorldToScreenPoint(ahead + camera->GetTransform().Up()).y, 360);
}

}  // namespace
