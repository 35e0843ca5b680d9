// Virtual cameras following and facing their targets, with and without damping.
#include "platform/camera/CameraFixture.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"
#include "support/Expect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Places targets and virtual cameras in the world, steps a frame, and reads the result from the
// object that carries the brain. The virtual camera works out its pose from its follow and look-at
// targets during the step, so changes to a target show only after the next one. Expected positions
// are worked out by hand from the target's position, yaw and offset.
class VirtualCameraTest : public bctest::CameraFixture {
 protected:
  Transform* Target(const std::string& name, const Vector3& position, float yaw = 0) {
    GameObject* g = world().CreateGameObject(name);
    g->GetTransform().SetPositionAndRotation(position, math::Euler(0, yaw, 0));
    return &g->GetTransform();
  }
};

using bctest::ExpectNear;

TEST_F(VirtualCameraTest, FollowsWithAnOffsetInTheTargetsAxesAndFacesItsLookAtTarget) {
  Transform* player = Target("Player", {2, 0, 3}, 90);  // facing +x
  Transform* table = Target("Table", {10, 0, 3});
  VirtualCamera* v = Shot("Cam", 10, {0, 0, 0}, 35);
  v->follow = player;
  v->followOffset = {0, 2, -4};  // above and behind
  v->lookAt = table;
  v->lookAtOffset = {0, 2, 0};
  Step();
  // A yaw of 90 turns the target's +z into world +x, so the offset (0, 2, -4) becomes (-4, 2, 0),
  // and (2, 0, 3) plus that is (-2, 2, 3).
  ExpectNear(ViewPosition(), {-2, 2, 3});
  ExpectNear(brain->GetTransform().Forward(), {1, 0, 0});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
  ExpectNear(v->GetTransform().Position(), {-2, 2, 3});  // the camera object really moved there

  player->SetPositionAndRotation({2, 0, 3}, math::Euler(0, 0, 0));  // turns to face +z
  Step();
  ExpectNear(ViewPosition(), {2, 2, -1});
  // The aim point is the table plus its offset, (10, 2, 3); seen from (2, 2, -1) that lies along
  // (8, 0, 4).
  ExpectNear(brain->GetTransform().Forward(), glm::normalize(Vector3(8, 0, 4)));
}

TEST_F(VirtualCameraTest, WithoutTargetsOrWithLostOnesTheCameraKeepsItsOwnPose) {
  Transform* player = Target("Player", {0, 0, 5});
  VirtualCamera* v = Shot("Cam", 10, {1, 1, 1});
  v->GetTransform().SetRotation(math::Euler(0, 180, 0));
  Step();
  ExpectNear(ViewPosition(), {1, 1, 1});
  ExpectNear(brain->GetTransform().Forward(), {0, 0, -1});

  v->follow = player;
  v->lookAt = player;
  v->lookAtOffset = {0, 0, 0};
  Step();
  ExpectNear(ViewPosition(), {0, 0, 5});
  const Vector3 facing = brain->GetTransform().Forward();  // standing on the target: no new direction

  // The camera's follow and lookAt are left set, so the next step meets targets that no longer
  // exist and has to keep the last pose.
  world().DestroyImmediate(&player->GetGameObject());
  Step();
  ExpectNear(ViewPosition(), {0, 0, 5});
  ExpectNear(brain->GetTransform().Forward(), facing);
}

TEST_F(VirtualCameraTest, DampingClosesTheGapOverItsTimeAndGoingLiveSnaps) {
  Transform* player = Target("Player", {0, 0, 0});
  VirtualCamera* v = Shot("Cam", 10, {0, 0, 0});
  v->follow = player;
  v->followDamping = 1;
  Step();
  player->SetPosition({10, 0, 0});
  Step();
  EXPECT_GT(ViewPosition().x, 0);
  // If 1% of the gap is left after 64 frames of even exponential decay, one frame closes about 7%
  // of it, or 0.7 of the 10 units.
  EXPECT_LT(ViewPosition().x, 1);
  StepSeconds(1);
  EXPECT_NEAR(ViewPosition().x, 9.9f, 0.05f) << "99% of the gap within the damping time";

  // A camera that was off starts at its target rather than sweeping from where it was left.
  v->GetGameObject().SetActive(false);
  // The target moves while the camera is off; a damped step from about 9.9 would land far short of
  // -20.
  player->SetPosition({-20, 0, 0});
  v->GetGameObject().SetActive(true);
  Step();
  ExpectNear(ViewPosition(), {-20, 0, 0});
}

}  // namespace
