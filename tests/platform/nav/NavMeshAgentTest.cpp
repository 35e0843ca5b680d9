// Navigation: the mesh built from a scene's boxes, agents walking it round obstacles, unreachable
// and off-mesh destinations, stopping short, two agents passing each other, and the debug view.
#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugDraw.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A 20 x 20 floor with a wall across its middle (x = 0, z from -6 to 6, gaps at both ends) and a
// 2 m high block standing alone at (6, -7.5), whose top no one can climb onto.
class NavMeshAgentTest : public bctest::WorldFixture {
 protected:
  void SetUp() override {
    Box("Floor", {0, -0.05f, 0}, {20, 0.1f, 20});
    Box("Wall", {0, 1, 0}, {1, 2, 12});
    Box("Block", {6, 1, -7.5f}, {3, 2, 3});
    surface = world().CreateGameObject("Nav")->AddComponent<NavMeshSurface>();
    surface->buildOnStart = false;
    ASSERT_TRUE(surface->Build());
  }
  GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size) {
    GameObject* g = world().CreateGameObject(name);
    g->GetTransform().SetPosition(at);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
  NavMeshAgent* Agent(const Vector3& at, float speed = 2) {
    GameObject* g = world().CreateGameObject("Agent");
    g->GetTransform().SetPosition(at);
    NavMeshAgent* a = g->AddComponent<NavMeshAgent>();
    a->speed = speed;
    Step();
    return a;
  }
  // Steps until the agent stands still at the end of its path, at most `seconds`.
  bool WalkUntilArrived(NavMeshAgent* a, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Step();
      if (!a->PathPending() && a->HasPath() && glm::length(a->Velocity()) < 1e-4f &&
          a->RemainingDistance() <= a->stoppingDistance + 0.05f)
        return true;
    }
    return false;
  }
  static float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector3(a.x - b.x, 0, a.z - b.z)); }
  NavMeshSurface* surface = nullptr;
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallToItsDestination) {
  NavMeshAgent* a = Agent({-5, 0, 0});
  ASSERT_TRUE(a->IsOnNavMesh());
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  EXPECT_TRUE(a->PathPending()) << "planned on the next navigation step";
  Step();
  EXPECT_FALSE(a->PathPending());
  EXPECT_TRUE(a->HasPath());
  EXPECT_EQ(a->PathStatus(), NavMeshPathStatus::PathComplete);
  // Straight through would be 10; round the wall's end (z = 6, plus the agent's radius) at least
  // twice the hypotenuse of 5 by 6.35.
  EXPECT_GT(a->RemainingDistance(), 2 * std::hypot(5.0f, 6.35f) - 0.3f);
  const float planned = a->RemainingDistance();

  bool crossedWall = false;
  for (int i = 0; i < 60 * 20 && !(a->HasPath() && a->RemainingDistance() < 0.05f && glm::length(a->Velocity()) < 1e-4f); ++i) {
    Step();
    const Vector3 p = a->GetTransform().Position();
    if (std::abs(p.x) < 0.5f + a->radius * 0.9f && std::abs(p.z) < 6) crossedWall = true;
  }
  EXPECT_FALSE(crossedWall) << "went through the wall";
  EXPECT_LT(Flat(a->GetTransform().Position(), {5, 0, 0}), 0.1f);
  EXPECT_NEAR(a->GetTransform().Position().y, 0.0f, 0.15f) << "stands on the floor";
  // It walked at its speed: the path took about its length over the speed (plus braking).
  EXPECT_LT(world().GetTime().time, planned / 2 + 3);
  EXPECT_GT(std::abs(a->GetTransform().Forward().x) + std::abs(a->GetTransform().Forward().z), 0.9f);
}

TEST_F(NavMeshAgentTest, UnreachableAndOffMeshDestinations) {
  NavMeshAgent* a = Agent({-5, 0, 0});
  // The block's top is mesh, but no way leads up there: the path ends as close as it can.
  ASSERT_TRUE(a->SetDestination({6, 2, -7.5f}));
  Step();
  EXPECT_FALSE(a->PathPending());
  EXPECT_EQ(a->PathStatus(), NavMeshPathStatus::PathPartial);
  ASSERT_TRUE(WalkUntilArrived(a, 30));
  const Vector3 p = a->GetTransform().Position();
  EXPECT_NEAR(p.y, 0.0f, 0.15f) << "still on the floor";
  EXPECT_LT(Flat(p, {6, 0, -7.5f}), 1.5f * std::sqrt(2.0f) + a->radius + 0.3f) << "stopped beside the block";

  // Far from any mesh: refused, and the walk it had is kept.
  const Vector3 before = a->Destination();
  EXPECT_FALSE(a->SetDestination({60, 0, 60}));
  EXPECT_EQ(a->Destination(), before);
}

TEST_F(NavMeshAgentTest, StopsWithinItsStoppingDistance) {
  NavMeshAgent* a = Agent({-6, 0, 8});
  a->stoppingDistance = 2;
  ASSERT_TRUE(a->SetDestination({4, 0, 8}));
  ASSERT_TRUE(WalkUntilArrived(a, 20));
  const float gap = Flat(a->GetTransform().Position(), {4, 0, 8});
  EXPECT_LE(gap, 2.05f);
  EXPECT_GT(gap, 1.4f) << "stopped short, at about its stopping distance";
  // It stays there while the destination stays.
  const Vector3 at = a->GetTransform().Position();
  for (int i = 0; i < 60; ++i) {
    a->SetDestination({4, 0, 8});
    Step();
  }
  EXPECT_LT(glm::length(a->GetTransform().Position() - at), 1e-3f);
  // Stopped by hand it brakes mid-way and walks on when resumed.
  ASSERT_TRUE(a->SetDestination({-6, 0, 8}));
  a->stoppingDistance = 0;
  StepSeconds(1);
  a->SetIsStopped(true);
  StepSeconds(1);
  EXPECT_LT(glm::length(a->Velocity()), 1e-4f);
  const float left = a->RemainingDistance();
  a->SetIsStopped(false);
  StepSeconds(1);
  EXPECT_LT(a->RemainingDistance(), left - 1);
}

TEST_F(NavMeshAgentTest, TwoAgentsWalkingAtEachOtherPassWithoutOverlapping) {
  NavMeshAgent* a = Agent({-6, 0, 8});
  NavMeshAgent* b = Agent({6, 0, 8});
  ASSERT_TRUE(a->SetDestination({6, 0, 8}));
  ASSERT_TRUE(b->SetDestination({-6, 0, 8}));
  float closest = 100;
  for (int i = 0; i < 60 * 20; ++i) {
    Step();
    closest = std::min(closest, Flat(a->GetTransform().Position(), b->GetTransform().Position()));
  }
  EXPECT_GT(closest, (a->radius + b->radius) * 0.9f);
  EXPECT_LT(Flat(a->GetTransform().Position(), {6, 0, 8}), 0.3f);
  EXPECT_LT(Flat(b->GetTransform().Position(), {-6, 0, 8}), 0.3f);
}

TEST_F(NavMeshAgentTest, AgentsFollowTheirNodeAndJoinMeshesBuiltLater) {
  NavMeshAgent* a = Agent({-5, 0, 0});
  // Moved by code a little: the agent goes along (kept on the mesh, out of the wall).
  a->GetTransform().SetPosition({-0.2f, 0, 0});
  Step();
  EXPECT_LT(a->GetTransform().Position().x, -0.5f) << "pushed back out of the wall";
  // Far off the mesh: it is left out, with a warning, until warped back.
  NavMeshAgent* lost = Agent({50, 0, 50});
  EXPECT_FALSE(lost->IsOnNavMesh());
  EXPECT_TRUE(Logged("NavMeshAgent 'Agent': not on the navigation mesh"));
  EXPECT_TRUE(lost->Warp({4, 0, 4}));
  EXPECT_TRUE(lost->IsOnNavMesh());

  // A rebuilt mesh (here: the wall taken away) takes the agents over.
  world().DestroyImmediate(world().Find("Wall"));
  ASSERT_TRUE(surface->Build());
  Step();
  EXPECT_TRUE(a->IsOnNavMesh());
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  Step();
  EXPECT_NEAR(a->RemainingDistance(), Flat(a->GetTransform().Position(), {5, 0, 0}), 0.2f) << "straight through now";
  // Without a mesh nothing walks and destinations are refused.
  world().DestroyImmediate(&surface->GetGameObject());
  EXPECT_FALSE(a->SetDestination({5, 0, 0}));
  EXPECT_FALSE(a->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, MovingBodiesAndTriggersAreNotGroundButObstacleBoxesAreWalls) {
  // A crate (a moving body) and a trigger zone standing where the agent wants to go.
  GameObject* crate = Box("Crate", {-5, 0.5f, 8}, {1, 1, 1});
  crate->AddComponent<Rigidbody>();
  Box("Zone", {5, 1, 8}, {3, 2, 3})->GetComponent<BoxCollider>()->SetIsTrigger(true);
  ASSERT_TRUE(surface->Build());
  const NavMeshPath path = surface->Mesh()->CalculatePath({-8, 0, 8}, {8, 0, 8});
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(path.Length(), 16.0f, 0.1f) << "straight through both";
  // An obstacle box (no collider) on the way is walked round.
  GameObject* keepOut = world().CreateGameObject("KeepOut");
  keepOut->GetTransform().SetPosition({0, 0.5f, 8});
  keepOut->AddComponent<NavMeshObstacle>()->size = {2, 1, 2};
  ASSERT_TRUE(surface->Build());
  const NavMeshPath round = surface->Mesh()->CalculatePath({-8, 0, 8}, {8, 0, 8});
  EXPECT_EQ(round.status, NavMeshPathStatus::PathComplete);
  EXPECT_GT(round.Length(), 16.1f);
  for (const Vector3& c : round.corners) EXPECT_FALSE(std::abs(c.x) < 1 && std::abs(c.z - 8) < 1) << "inside the box";
}

TEST_F(NavMeshAgentTest, DebugViewDrawsTheMeshAndPaths) {
  NavMeshAgent* a = Agent({-5, 0, 0});
  a->SetDestination({5, 0, 0});
  DebugDraw::Clear();
  Step();
  EXPECT_TRUE(DebugDraw::Lines().empty()) << "nothing unless asked for";
  Physics::SetDebugDrawEnabled(true);
  Step();
  Physics::SetDebugDrawEnabled(false);
  size_t pathLines = 0;
  for (const DebugLine& l : DebugDraw::Lines()) pathLines += l.color.r > 0.9f && l.color.g > 0.8f && l.color.b < 0.2f;
  EXPECT_GT(DebugDraw::Lines().size(), surface->Mesh()->Edges().size());
  EXPECT_GE(pathLines, a->Corners().size() - 1 + 4);
  DebugDraw::Clear();
}

}  // namespace
