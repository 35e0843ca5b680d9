// Trigger and collision messages: walking through a volume, leaving it early in every way a collider
// can, throwing into a bin, and messages for objects that die before they are delivered.
#include "PhysicsFixture.h"
#include <gtest/gtest.h>

namespace physics_test {
namespace {

// Drives small scenes one physics step at a time and compares what MessageLog components recorded
// with what each side should hear. Counters such as triggerEnters hold totals, while lines keeps
// enters and exits in order as text, without stays. Messages arrive during Step(), or at once when
// a collider is switched off. Handlers may destroy objects during delivery, so results are read
// from a surviving side's log or guarded by a Ref.
enum class Walker { Plain, Kinematic, Dynamic };
enum class Midway { Nothing, WalkerColliderOff, WalkerDestroyed, WalkerDeactivated, TriggerOff };

// Rows are brace-initialised in field order, and the four counts are all ints, so two swapped
// numbers still compile. A deactivated walker is expected to hear its enter but not its exit: 1,
// 1, 1, 0.
struct WalkCase {
  Walker walker;
  Midway midway;
  int doorEnters, doorExits;      // what the trigger hears
  int walkerEnters, walkerExits;  // what the walker hears
};

// Both arrays are indexed by enum value, so their order must follow Walker and Midway. {Dynamic,
// WalkerDestroyed} picks index 2 in each and gives "DynamicDestroyed".
std::string CaseName(const ::testing::TestParamInfo<WalkCase>& info) {
  static const char* walkers[] = {"Plain", "Kinematic", "Dynamic"};
  static const char* midways[] = {"WalksThrough", "ColliderOff", "Destroyed", "Deactivated", "TriggerOff"};
  return std::string(walkers[static_cast<int>(info.param.walker)]) +
         midways[static_cast<int>(info.param.midway)];
}

class TriggerWalkTest : public PhysicsTest, public ::testing::WithParamInterface<WalkCase> {};

// A 0.5 box walks along z from -5 to +5 through a 2 x 2 x 2 trigger, a quarter unit per step.
TEST_P(TriggerWalkTest, EnterStayAndExitComeOnceEachAndExitsAreOwedWhenTheWalkerLeavesEarly) {
  const WalkCase c = GetParam();
  BoxCollider* door = Box("Door", {0, 0, 0}, {2, 2, 2});
  door->SetIsTrigger(true);
  MessageLog* doorLog = Log(door);
  BoxCollider* walker = Box("Walker", {0, 0, -5}, {0.5f, 0.5f, 0.5f});
  MessageLog* walkerLog = Log(walker);
  const Ref<GameObject> walkerObject(&walker->GetGameObject());
  if (c.walker != Walker::Plain) {
    Rigidbody* body = Body(walker);
    body->SetIsKinematic(c.walker == Walker::Kinematic);
    body->SetUseGravity(false);
    // 0.25 / 0.02 is 12.5 units per second, a quarter unit per 0.02 s step, which keeps pace with
    // the walkers moved by hand.
    if (c.walker == Walker::Dynamic) body->SetVelocity({0, 0, 0.25f / 0.02f});
  }
  int walkerStaysAtMidway = 0;
  for (int i = 1; i <= 40; ++i) {
    GameObject* g = walkerObject.Get();
    // The Ref gives null once the walker is destroyed. A dynamic walker is left to its velocity,
    // since setting its position would teleport it.
    if (g && c.walker != Walker::Dynamic) g->GetTransform().SetPosition({0, 0, -5 + 0.25f * i});
    Step();
    if (i != 20) continue;
    ASSERT_EQ(doorLog->triggerEnters, 1) << "the walker is in the middle of the door";
    walkerStaysAtMidway = walkerLog->triggerStays;
    switch (c.midway) {
      case Midway::Nothing:
        break;
      case Midway::WalkerColliderOff:
        walker->SetEnabled(false);
        break;
      case Midway::WalkerDestroyed:
        world().Destroy(g);
        break;
      case Midway::WalkerDeactivated:
        g->SetActive(false);
        break;
      case Midway::TriggerOff:
        door->SetEnabled(false);
        break;
    }
    // A destroyed walker is left out: its exit is counted after the loop, so the test doesn't fix
    // the moment it comes.
    if (c.midway != Midway::Nothing && c.midway != Midway::WalkerDestroyed) {
      EXPECT_EQ(doorLog->triggerExits, c.doorExits) << "owed exits come at once, not at the next step";
    }
  }
  EXPECT_EQ(doorLog->triggerEnters, c.doorEnters);
  EXPECT_EQ(doorLog->triggerExits, c.doorExits);
  // A walker moved by hand overlaps the door for certain from step 16, at z = -1, so steps 17 to
  // 20 give four stays even if it leaves at step 20.
  EXPECT_GT(doorLog->triggerStays, 3) << "stays come each step while inside";
  if (walkerObject) {
    EXPECT_EQ(walkerLog->triggerEnters, c.walkerEnters);
    EXPECT_EQ(walkerLog->triggerExits, c.walkerExits);
    if (c.midway != Midway::Nothing) {
      EXPECT_EQ(walkerLog->triggerStays, walkerStaysAtMidway) << "nothing after leaving early";
    }
  }
  EXPECT_TRUE(engine::Log::Captured().empty()) << "no errors on the way";
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfLeaving, TriggerWalkTest,
                         ::testing::Values(WalkCase{Walker::Plain, Midway::Nothing, 1, 1, 1, 1},
                                           WalkCase{Walker::Kinematic, Midway::Nothing, 1, 1, 1, 1},
                                           WalkCase{Walker::Dynamic, Midway::Nothing, 1, 1, 1, 1},
                                           WalkCase{Walker::Plain, Midway::WalkerColliderOff, 1, 1, 1, 1},
                                           WalkCase{Walker::Kinematic, Midway::WalkerColliderOff, 1, 1, 1, 1},
                                           WalkCase{Walker::Plain, Midway::WalkerDestroyed, 1, 1, 0, 0},
                                           WalkCase{Walker::Dynamic, Midway::WalkerDestroyed, 1, 1, 0, 0},
                                           WalkCase{Walker::Plain, Midway::WalkerDeactivated, 1, 1, 1, 0},
                                           WalkCase{Walker::Kinematic, Midway::TriggerOff, 1, 1, 1, 1}),
                         CaseName);

// Neither collider has a body, so two static colliders must trigger too. Nothing moves: switching
// the bottle's collider is what ends and restarts the overlap.
TEST_F(PhysicsTest, AColliderSwitchedBackOnInsideAVolumeEntersAgain) {
  BoxCollider* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->SetIsTrigger(true);
  MessageLog* zoneLog = Log(zone);
  BoxCollider* bottle = Box("Bottle", {0, 0, 0});
  Step(3);
  bottle->SetEnabled(false);
  Step(3);
  bottle->SetEnabled(true);
  Step(3);
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"enter Bottle", "exit Bottle", "enter Bottle"}));
}

// The basket has no body of its own and belongs to the cart's. The zone hears one enter, for the
// collider, while basket and cart each get the message on their side.
TEST_F(PhysicsTest, MessagesReachTheColliderAndItsBodysObject) {
  BoxCollider* zone = Box("Zone", {0, 0, 5}, {2, 2, 2});
  zone->SetIsTrigger(true);
  MessageLog* zoneLog = Log(zone);
  GameObject* cart = Object("Cart", {0, 0, 0});
  cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
  MessageLog* cartLog = cart->AddComponent<MessageLog>();
  BoxCollider* basket = Box("Basket", {0, 0.5f, 0}, {1, 1, 1}, &cart->GetTransform());
  MessageLog* basketLog = Log(basket);
  Step();
  cart->GetTransform().SetPosition({0, 0, 5});
  Step();
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"enter Basket"}))
      << "the other collider, by its own name";
  EXPECT_EQ(cartLog->triggerEnters, 1);
  EXPECT_EQ(basketLog->triggerEnters, 1);
}

// Probe and box share one kinematic body, so their constant overlap must stay silent. Box() takes
// world positions even with a parent: all three objects start at y = 1.
TEST_F(PhysicsTest, AProbeRidingOnACarriedBoxReportsWhatItMeetsButNeverItsOwnBox) {
  GameObject* hand = Object("CarryPoint", {0, 1, 0});
  BoxCollider* box = Box("FoodBox", {0, 1, 0}, {0.6f, 0.6f, 0.6f}, &hand->GetTransform());
  Body(box)->SetIsKinematic(true);
  BoxCollider* probe = Box("Probe", {0, 1, 0}, {1, 1, 1}, &box->GetTransform());
  probe->SetIsTrigger(true);
  MessageLog* probeLog = Log(probe);
  Box("Shelf", {0, 1, 3}, {2, 2, 0.2f});
  Step(3);
  EXPECT_TRUE(probeLog->lines.empty()) << "the box it rides on is not news";
  // Ten moves of 0.25 bring the probe's front face from z = 0.5 to 3.0. The shelf begins at 2.9,
  // so move nine (2.75) still misses and move ten enters. The box's own face stops at 2.8, short
  // of the shelf.
  for (int i = 0; i < 10; ++i) {
    hand->GetTransform().Translate({0, 0, 0.25f}, Space::World);
    Step();
  }
  EXPECT_EQ(probeLog->lines, (std::vector<std::string>{"enter Shelf"})) << "carried up to the shelf";
  EXPECT_TRUE(Near(PositionOf(probe), {0, 1, 2.5f}));
}

TEST_F(PhysicsTest, AThrownBoxHitsTheBinAndTheBinDestroysIt) {
  Floor();
  BoxCollider* bin = Box("Bin", {0, 1, 4}, {1, 2, 1});
  MessageLog* binLog = Log(bin);
  BoxCollider* box = Box("FoodBox", {0, 0.5f, 0}, {0.4f, 0.4f, 0.4f});
  Rigidbody* body = Body(box);
  const Ref<GameObject> thrown(&box->GetGameObject());
  // Destroys the box while its own hit is being delivered, so the exit must still be sent, by
  // name, for an object that is going away.
  binLog->onCollisionEnter = [&](const Collision& hit) { world().Destroy(hit.gameObject); };
  body->AddForce({0, 3, 8}, ForceMode::Impulse);
  Step(60);

  EXPECT_FALSE(thrown) << "the bin destroyed what hit it";
  EXPECT_EQ(binLog->lines, (std::vector<std::string>{"hit FoodBox", "left FoodBox"}))
      << "one enter, and the exit owed when the box went";
  // The box is gone by now, so the checks below use the record's values and the bin's own
  // collider, not its pointers to the box.
  const Collision& hit = binLog->lastEnter;
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_EQ(p.thisCollider, bin);
    EXPECT_GT(p.normal.z, 0.9f) << "from the box towards the bin";
    EXPECT_NEAR(p.point.z, 3.5f, 0.05f) << "on the bin's near face";
  }
  EXPECT_GT(hit.relativeVelocity.z, 5.0f) << "the box came at the bin at throwing speed";
  EXPECT_GE(hit.impulse.z, 0.0f) << "the bin is pushed away from the box, never towards it";
}

TEST_F(PhysicsTest, BothSidesHearACollisionEachFromItsOwnSide) {
  BoxCollider* counter = Box("Counter", {0, 0, 0}, {2, 1, 2});
  MessageLog* counterLog = Log(counter);
  auto* ball = Object("Ball", {0, 2, 0})->AddComponent<SphereCollider>();
  MessageLog* ballLog = Log(ball);
  Rigidbody* body = Body(ball);
  Step(60);
  EXPECT_EQ(counterLog->lines, (std::vector<std::string>{"hit Ball"}));
  EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"hit Counter"}));
  ASSERT_FALSE(ballLog->lastEnter.contacts.empty());
  EXPECT_TRUE(Near(ballLog->lastEnter.contacts[0].normal, {0, 1, 0}, 1e-3f))
      << "the counter pushes the ball up";
  EXPECT_TRUE(Near(counterLog->lastEnter.contacts[0].normal, {0, -1, 0}, 1e-3f));
  EXPECT_EQ(counterLog->lastEnter.rigidbody, body);
  EXPECT_EQ(ballLog->lastEnter.rigidbody, nullptr);
  // The ball's underside falls from y = 1.5 to the counter's top at 0.5, reaching about sqrt(2 *
  // 9.81 * 1) = 4.4 units/s. The value is the other side's velocity minus its own, hence positive.
  EXPECT_GT(ballLog->lastEnter.relativeVelocity.y, 3.5f) << "seen from the ball, the counter came up at it";

  // Picked up: a kinematic ball taken off the counter.
  body->SetIsKinematic(true);
  ball->GetTransform().SetPosition({0, 5, 0});
  Step();
  EXPECT_EQ(counterLog->lines, (std::vector<std::string>{"hit Ball", "left Ball"}));
  EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"hit Counter", "left Counter"}));
}

TEST_F(PhysicsTest, MessagesForAnObjectThatDiesBeforeDeliveryAreDropped) {
  // The walker appears in two volumes at once; the first to hear it destroys it.
  std::vector<MessageLog*> logs;
  // The volumes cover x from -2.1 to -0.1 and from 0.1 to 2.1. The walker covers -0.25 to 0.25, so
  // it reaches 0.15 into both.
  for (float x : {-1.1f, 1.1f}) {  // side by side, not touching each other
    BoxCollider* zone = Box(x < 0 ? "ZoneA" : "ZoneB", {x, 0, 0}, {2, 2, 2});
    zone->SetIsTrigger(true);
    MessageLog* log = Log(zone);
    log->onTriggerEnter = [this](Collider& other) { world().Destroy(&other.GetGameObject()); };
    logs.push_back(log);
  }
  Box("Walker", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Step(5);
  // Sums, because the test leaves open which volume hears first. The other volume's enter, due in
  // the same step, must be dropped.
  EXPECT_EQ(logs[0]->triggerEnters + logs[1]->triggerEnters, 1);
  EXPECT_EQ(logs[0]->triggerExits + logs[1]->triggerExits, 1)
      << "only the volume that heard the enter hears the exit";
  EXPECT_EQ(logs[0]->triggerStays + logs[1]->triggerStays, 0);
}

}  // namespace
}  // namespace physics_test
