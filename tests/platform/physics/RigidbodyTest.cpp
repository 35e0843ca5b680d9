// Bodies: carrying and throwing, forces, axis locks, drag, teleports, shapes resting on the floor.
#include "platform/physics/CapsuleCollider.h"

#include "PhysicsFixture.h"
#include <gtest/gtest.h>

#include <string>

#include <cmath>

namespace physics_test {
namespace {

// Builds bodies, steps them and compares positions and velocities with values that can be worked
// out by hand. Body() attaches a Rigidbody to a collider, with the mass as its optional second
// argument, and one Step() advances 0.02 s, so Step(50) is a second. Settings are changed between
// steps to check that a running body takes them up. Tolerances are tight for free motion and
// looser where bodies rest on contacts.
TEST_F(PhysicsTest, ACarriedBoxFollowsTheCarryPointAndAThrownOneLandsAndRests) {
  Floor();
  GameObject* carry = Object("CarryPoint", {0, 1.5f, 0});
  BoxCollider* box = Box("Crate", {3, 0.25f, 3}, {0.5f, 0.5f, 0.5f});
  Rigidbody* body = Body(box, 2);
  Step(30);
  EXPECT_NEAR(PositionOf(box).y, 0.25f, 0.02f) << "a dropped crate rests on the floor";

  // Pick up: kinematic, parented to the carry point at its origin.
  body->SetIsKinematic(true);
  box->GetTransform().SetParent(&carry->GetTransform(), false);
  box->GetTransform().SetLocalPosition({0, 0, 0});
  for (int i = 0; i < 20; ++i) {
    carry->GetTransform().Translate({0, 0, 0.05f}, Space::World);
    Step();
  }
  EXPECT_NEAR(glm::distance(PositionOf(box), carry->GetTransform().Position()), 0, 1e-4f)
      << "the simulation never pulls a carried crate away from the hand";
  EXPECT_NEAR(PositionOf(box).y, 1.5f, 1e-4f) << "no gravity while carried";

  // Throw: world space, dynamic, an impulse along the carry point's forward.
  box->GetTransform().SetParent(nullptr, true);
  // Must come before AddForce, because a kinematic body ignores forces and the throw would be
  // lost.
  body->SetIsKinematic(false);
  body->AddForce(carry->GetTransform().Forward() * 5.0f, ForceMode::Impulse);
  EXPECT_NEAR(body->Velocity().z, 2.5f, 1e-4f) << "impulse 5 on mass 2 is an instant 2.5 units/s";
  const float thrownFrom = PositionOf(box).z;
  Step(150);
  EXPECT_NEAR(PositionOf(box).y, 0.25f, 0.02f) << "the crate lands on the floor";
  // Falling 1.25 units takes about 0.5 s, in which 2.5 units/s covers some 1.26 units, well past
  // the 0.5 asked for.
  EXPECT_GT(PositionOf(box).z, thrownFrom + 0.5f) << "and ahead of where it was thrown";
  EXPECT_LT(glm::length(body->Velocity()), 0.05f) << "and comes to rest";
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirOwnRules) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity along x after one 0.02 s step, mass 2, push of 1
  } cases[] = {
      {ForceMode::Force, 0.5f * 0.02f},
      {ForceMode::Acceleration, 0.02f},
      {ForceMode::Impulse, 0.5f},
      {ForceMode::VelocityChange, 1.0f},
  };
  for (const Case& c : cases) {
    Rigidbody* body = Body(Box("Puck", {0, 10, 0}), 2);
    body->SetUseGravity(false);
    body->AddForce({1, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << "mode " << static_cast<int>(c.mode);
    Step();
    EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << "a force lasts one step only";
    // Removed at once, since the next case puts its puck in the same place and the two would
    // overlap.
    world().DestroyImmediate(&body->GetGameObject());
  }
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndGravity) {
  Rigidbody* body = Body(Box("Lift", {0, 2, 0}));
  body->SetIsKinematic(true);
  body->AddForce({0, 100, 0}, ForceMode::Impulse);
  Step(10);
  EXPECT_NEAR(PositionOf(body).y, 2, 1e-5f);
  EXPECT_TRUE(Near(body->Velocity(), {0, 0, 0}));
}

TEST_F(PhysicsTest, AxisLocksHoldAndCanBeLiftedAtRunTime) {
  Rigidbody* body = Body(Box("Locked", {0, 5, 0}));
  body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  // The 3 along the frozen y must be ignored, while the 1 along x gives 25 * 0.02 * 1 = 0.5 units.
  body->SetVelocity({1, 3, 0});
  body->AddTorque({0, 0, 50}, ForceMode::Impulse);
  Step(25);
  EXPECT_NEAR(PositionOf(body).y, 5, 1e-4f) << "a frozen axis neither falls nor takes velocity";
  EXPECT_NEAR(PositionOf(body).x, 0.5f, 0.01f) << "the free axes still move";
  EXPECT_NEAR(math::Angle(body->GetTransform().Rotation(), Quaternion(1, 0, 0, 0)), 0, 0.01f);

  body->SetConstraints(RigidbodyConstraints::None);
  Step(10);
  // Ten steps are 0.2 s, a fall of about 0.2 units to y = 4.8. The upward 3 set while locked must
  // not come back.
  EXPECT_LT(PositionOf(body).y, 4.9f) << "unlocked, it falls";
}

TEST_F(PhysicsTest, GravityDragAndWorldGravityShapeTheFall) {
  Rigidbody* free = Body(Box("Free", {0, 100, 0}));
  Rigidbody* floating = Body(Box("Floating", {5, 100, 0}));
  floating->SetUseGravity(false);
  Rigidbody* dragged = Body(Box("Dragged", {10, 100, 0}));
  dragged->SetUseGravity(false);
  dragged->SetDrag(5);
  dragged->SetVelocity({0, 0, 10});
  Step(50);  // one second
  EXPECT_NEAR(free->Velocity().y, -9.81f, 0.01f);
  EXPECT_NEAR(PositionOf(floating).y, 100, 1e-4f);
  // Drag divides the velocity by 1 + 5 * 0.02 = 1.1 in each step, leaving 10 / 1.1^50, about
  // 0.085. Smooth exponential decay would give 0.067, outside the tolerance, so this pins the
  // per-step formula.
  EXPECT_NEAR(dragged->Velocity().z, 10 * std::pow(1 / (1 + 5 * 0.02f), 50), 1e-3f);

  Physics::SetGravity({0, 0, 0});
  const float before = free->Velocity().y;
  Step(10);
  EXPECT_NEAR(free->Velocity().y, before, 1e-4f) << "world gravity switched off";
}

TEST_F(PhysicsTest, SettingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  Rigidbody* body = Body(Box("Ball", {0, 0, 0}));
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 2});
  Step(5);
  // Five steps have carried the ball to z = 0.2. This puts z back to 0, so the next step must end
  // at 0.04; a body that missed the teleport would be at 0.24.
  body->GetTransform().SetPosition({50, 0, 0});
  Step();
  EXPECT_NEAR(PositionOf(body).x, 50, 1e-4f);
  EXPECT_NEAR(PositionOf(body).z, 0.04f, 1e-4f) << "one step of 2 units/s from the new place";
  EXPECT_NEAR(body->Velocity().z, 2, 1e-4f);
}

TEST_F(PhysicsTest, MovePositionCarriesAKinematicBodyAndPushesWhatIsInTheWay) {
  Floor();
  Rigidbody* pusher = Body(Box("Pusher", {0, 0.5f, 0}));
  pusher->SetIsKinematic(true);
  Rigidbody* crate = Body(Box("Crate", {1.2f, 0.5f, 0}));
  Step(5);
  for (int i = 1; i <= 40; ++i) {
    // Each target is 0.05 further on. The pusher closes a gap of 0.2, then ends at x = 2 with its
    // front face at 2.5, which puts the crate's centre near 3.
    pusher->MovePosition({0.05f * i, 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(PositionOf(pusher).x, 2.0f, 1e-4f) << "the transform follows after each step";
  EXPECT_GT(PositionOf(crate).x, 2.9f) << "the crate was pushed ahead, not passed through";
}

TEST_F(PhysicsTest, ShapesRestOnTheFloorAtTheirScaledSize) {
  struct Case {
    const char* what;
    std::function<Collider*(GameObject*)> make;
    Vector3 scale;
    // Half the scaled height, less how far the collider's centre is raised. The raised box gives
    // 0.5 - 0.5 = 0, the sphere 3 * 0.5 = 1.5.
    float restHeight;  // of the object's origin
  } cases[] = {
      {"unit box", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, {1, 1, 1}, 0.5f},
      {"box scaled tall", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, {1, 2, 1}, 1.0f},
      {"box with a raised centre",
       [](GameObject* g) {
         auto* box = g->AddComponent<BoxCollider>();
         box->SetCenter({0, 0.5f, 0});
         return box;
       },
       {1, 1, 1},
       0.0f},
      {"sphere scaled", [](GameObject* g) { return g->AddComponent<SphereCollider>(); }, {3, 3, 3}, 1.5f},
      {"upright capsule", [](GameObject* g) { return g->AddComponent<CapsuleCollider>(); }, {1, 1, 1}, 1.0f},
      {"capsule lying along x",
       [](GameObject* g) {
         auto* capsule = g->AddComponent<CapsuleCollider>();
         capsule->SetDirection(CapsuleDirection::X);
         return capsule;
       },
       {1, 1, 1},
       0.5f},
  };
  Floor();
  float x = -15;
  for (const Case& c : cases) {
    // x steps through -10, -5, 0 and so on as a side effect. The checking loop resets it and
    // repeats the same sums, so both loops must visit the cases in the same order.
    GameObject* g = Object(c.what, {x += 5, 4, 0});
    g->GetTransform().SetLocalScale(c.scale);
    Collider* collider = c.make(g);
    // Without the lock the upright capsule could tip over and rest at another height.
    Body(collider)->SetConstraints(RigidbodyConstraints::FreezeRotation);
  }
  Step(150);
  x = -15;
  for (const Case& c : cases) {
    GameObject* g = world().Find(c.what);
    EXPECT_NEAR(g->GetTransform().Position().y, c.restHeight, 0.02f) << c.what;
    EXPECT_NEAR(g->GetTransform().Position().x, x += 5, 0.01f) << c.what;
  }
}

TEST_F(PhysicsTest, MoreRestingContactsThanTheContactPoolHoldsStillHold) {
  // 400 boxes on the floor and 400 more on top of them: 800 touching pairs, past the 256 contacts
  // the pools keep ready.
  Floor();
  for (int i = 0; i < 400; ++i) {
    // A grid of 20 by 20 columns: the remainder picks x and the integer division picks z. At 1.5
    // apart, boxes one unit wide leave gaps of 0.5, so columns don't touch. Box 37 stands at x =
    // 10.5, z = -13.5.
    const float x = static_cast<float>(i % 20) * 1.5f - 15, z = static_cast<float>(i / 20) * 1.5f - 15;
    Body(Box("Low" + std::to_string(i), {x, 0.55f, z}))->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Body(Box("High" + std::to_string(i), {x, 1.65f, z}))->SetConstraints(RigidbodyConstraints::FreezeRotation);
  }
  Step(100);
  // Samples 11 columns, 0 to 370, spread over different rows. The upper boxes get a wider
  // tolerance because two contacts add up under them.
  for (int i = 0; i < 400; i += 37) {
    EXPECT_NEAR(world().Find("Low" + std::to_string(i))->GetTransform().Position().y, 0.5f, 0.02f) << i;
    EXPECT_NEAR(world().Find("High" + std::to_string(i))->GetTransform().Position().y, 1.5f, 0.03f) << i;
  }
}

TEST_F(PhysicsTest, CollidersOnChildrenMakeUpTheBodysShape) {
  Floor();
  GameObject* table = Object("Table", {0, 3, 0});
  Body(table->AddComponent<BoxCollider>())->SetConstraints(RigidbodyConstraints::FreezeRotation);
  // Resized after the body was made, so the body must take up a later change to its collider.
  table->GetComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
  Box("Leg", {0, 2.5f, 0}, {0.2f, 1, 0.2f}, &table->GetTransform());
  Step(100);
  // The leg spans y from 2 to 3 with the table at 3, so it reaches one unit below the table's
  // origin.
  EXPECT_NEAR(table->GetTransform().Position().y, 1.0f, 0.03f)
      << "the table top stands on its leg, the leg on the floor";

  // The table has been resting on this leg, so losing it must set a body at rest moving again.
  world().DestroyImmediate(&table->GetTransform().GetChild(0)->GetGameObject());
  Step(100);
  EXPECT_NEAR(table->GetTransform().Position().y, 0.1f, 0.03f)
      << "without its leg the top drops to the floor";
}

TEST_F(PhysicsTest, ABodyAddedOrRemovedLaterTakesOverOrReleasesItsColliders) {
  BoxCollider* box = Box("Crate", {0, 5, 0});
  Step(5);
  EXPECT_NEAR(PositionOf(box).y, 5, 1e-5f) << "static without a body";
  Rigidbody* body = Body(box);
  Step(5);
  // With gravity added to the velocity before each move, five steps fall 9.81 * 0.02 * 0.02 * 15 =
  // 0.059, to 4.941. The limit leaves under 0.01 to spare.
  EXPECT_LT(PositionOf(box).y, 4.95f) << "falls once it has a body";
  world().DestroyImmediate(body);
  const float y = PositionOf(box).y;
  Step(5);
  EXPECT_NEAR(PositionOf(box).y, y, 1e-5f) << "static again once the body is gone";
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ABodyOnAnInactiveObjectWaitsAndKeepsItsVelocity) {
  Rigidbody* body = Body(Box("Ball", {0, 0, 0}));
  body->SetUseGravity(false);
  body->SetVelocity({1, 0, 0});
  Step(10);
  body->GetGameObject().SetActive(false);
  Step(10);
  EXPECT_NEAR(PositionOf(body).x, 0.2f, 1e-4f);
  body->GetGameObject().SetActive(true);
  Step(10);
  // Ten active steps, ten inactive, ten active: 20 * 0.02 * 1 = 0.4, with the velocity not set
  // again.
  EXPECT_NEAR(PositionOf(body).x, 0.4f, 1e-4f);
}

TEST_F(PhysicsTest, ACopiedCrateIsABodyLikeItsTemplateAndNothingMovesAtTimeScaleZero) {
  Floor();
  BoxCollider* original = Box("Crate", {0, 3, 0});
  Rigidbody* body = Body(original, 4);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* copy = world().Instantiate(original->GetGameObject(), Vector3(5, 3, 0), Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->Mass(), 4);
  Time::SetTimeScale(0);
  // Unpaused, 20 steps would drop both crates by about 0.8 units, so a height still at 3 shows the
  // pause.
  Step(20);
  EXPECT_NEAR(copy->GetTransform().Position().y, 3, 1e-5f) << "paused";
  Time::SetTimeScale(1);
  Step(100);
  EXPECT_NEAR(copy->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(PositionOf(original).y, 0.5f, 0.02f);
  EXPECT_EQ(copy->GetComponent<Rigidbody>()->Constraints(), RigidbodyConstraints::FreezeRotation);
}

}  // namespace
}  // namespace physics_test
