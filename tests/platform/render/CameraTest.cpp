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

TEST_F(CameraTest, AllCamerasAreTheEnabledOnesOnActiveObjectsInTheOrderOfTheirObjects) {
  GameObject* a = world().CreateGameObject("A");
  GameObject* b = world().CreateGameObject("B");
  GameObject* off = world().CreateGameObject("Switched off");
  GameObject* hidden = world().CreateGameObject("Inactive");
  GameObject* gone = world().CreateGameObject("Destroyed");
  // Made out of the objects' order: the list follows the objects, and one object's cameras their own.
  Camera* b1 = b->AddComponent<Camera>();
  Camera* a1 = a->AddComponent<Camera>();
  Camera* b2 = b->AddComponent<Camera>();
  off->AddComponent<Camera>()->SetEnabled(false);
  hidden->AddComponent<Camera>();
  hidden->SetActive(false);
  gone->AddComponent<Camera>();
  world().Destroy(gone);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{camera, a1, b1, b2}));

  Step();  // the destroyed one is gone for good, and a camera made on an older object still takes its place
  b->GetComponent<Camera>()->SetEnabled(false);
  hidden->SetActive(true);
  Camera* late = camera->GetGameObject().AddComponent<Camera>();
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{camera, late, a1, b2, hidden->GetComponent<Camera>()}));

  Restart();  // another world's cameras are not this one's
  EXPECT_TRUE(Camera::AllCameras().empty());
  Camera* fresh = world().CreateGameObject("Fresh")->AddComponent<Camera>();
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{fresh}));
}

}  // namespace
