// A kinematic body carried under a moving body (a box held in front of the player) never shoves its
// carrier, however far into it it swings; put down, it collides as before.
#include "platform/physics/Rigidbody.h"

#include "PhysicsFixture.h"
#include <gtest/gtest.h>

namespace physics_test {
namespace {

using CarriedBodyTest = PhysicsTest;

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

TEST_F(CarriedBodyTest, AHeldKinematicBoxInsideItsCarrierDoesNotPushIt) {
  Floor();
  BoxCollider* player = Box("Player", {0, 0.9f, 0}, {0.6f, 1.8f, 0.6f});
  Rigidbody* body = Body(player, 70);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  BoxCollider* box = Box("Box", {0, 0.9f, 0.5f}, {0.6f, 0.4f, 0.6f}, &player->GetTransform());
  Body(box)->SetIsKinematic(true);
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_TRUE(Near(Flat(PositionOf(player)), {0, 0, 0}, 1e-3f)) << "overlapping its own load, the player stays put";

  // The same box, no longer carried, is a solid thing in the player's way.
  box->GetTransform().SetParent(nullptr, true);
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_GT(glm::length(Flat(PositionOf(player))), 0.05f) << "a loose kinematic box pushes the player out";
}

}  // namespace
}  // namespace physics_test
