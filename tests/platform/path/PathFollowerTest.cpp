// The path follower: speed, arrival events, facing, swapping paths, scene data and the outline.
#include "platform/path/PathFollower.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Drives a PathFollower along WaypointPath objects in a live world and checks where it stands,
// which way it faces and which waypoint events have fired. A test builds a path and a walker,
// joins them with SetPath, which sizes the follower's events to the path, and then calls StartMove
// and steps the world. Listeners are attached between SetPath and stepping, because a new path
// brings new events. Expected times and positions follow from distance divided by speed.
class PathFollowerTest : public bctest::WorldFixture {
 protected:
  // A path whose waypoints are children at the given points.
  WaypointPath* MakePath(const std::string& name, const std::vector<Vector3>& points) {
    GameObject* g = world().CreateGameObject(name);
    for (size_t i = 0; i < points.size(); ++i) {
      world().CreateGameObject(name + std::to_string(i), &g->GetTransform())->GetTransform().SetPosition(points[i]);
    }
    return g->AddComponent<WaypointPath>();
  }
  PathFollower* MakeWalker(const Vector3& at) {
    GameObject* g = world().CreateGameObject("Walker");
    g->GetTransform().SetPosition(at);
    return g->AddComponent<PathFollower>();
  }
  // Records the time each waypoint's event fires.
  void Record(PathFollower& f) {
    // Covers only the entries present at the time of the call, so it has to follow SetPath. The
    // index is captured by value, giving each listener its own waypoint number.
    for (size_t i = 0; i < f.events.size(); ++i) {
      f.events[i].AddListener([this, i] { arrivals.emplace_back(static_cast<int>(i), world().GetTime().time); });
    }
  }
  std::vector<std::pair<int, double>> arrivals;
};

TEST_F(PathFollowerTest, WalksAtItsSpeedAndFiresEachWaypointOnceInOrderOnArrival) {
  WaypointPath* path = MakePath("In", {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}});
  PathFollower* f = MakeWalker({0, 0, 0});
  f->SetPath(path);
  ASSERT_EQ(f->events.size(), 3u) << "one event per waypoint";
  Record(*f);
  f->speed = 2;
  const double t0 = world().GetTime().time;
  f->StartMove();
  StepSeconds(1.0);
  EXPECT_NEAR(f->GetTransform().Position().x, 2.0f, 0.05f);
  // Four seconds in all are enough for the 3 + 4 = 7 units, which take 3.5 seconds at speed 2.
  StepSeconds(3.0);
  EXPECT_FALSE(f->IsMoving());
  EXPECT_TRUE(f->ReachedEnd());
  EXPECT_NEAR(glm::length(f->GetTransform().Position() - Vector3(3, 0, 4)), 0.0f, 1e-4f);
  ASSERT_EQ(arrivals.size(), 3u);
  const double expected[] = {0.0, 1.5, 3.5};  // distance / speed
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(arrivals[static_cast<size_t>(i)].first, i);
    // The tolerance leaves room for an arrival being noticed on a frame instead of at the exact
    // moment.
    EXPECT_NEAR(arrivals[static_cast<size_t>(i)].second - t0, expected[i], 1.0 / 30);
  }
  EXPECT_NEAR(path->Length(), 7.0f, 1e-5f);
}

TEST_F(PathFollowerTest, FacesAlongTheWayUprightAndTurnsAtItsTurnSpeed) {
  WaypointPath* path = MakePath("In", {{0, 0, 0}, {0, 2, 10}});  // climbs as it goes
  PathFollower* f = MakeWalker({0, 0, 0});
  f->SetPath(path);
  f->turnSpeed = 0;
  f->StartMove();
  StepSeconds(0.5);
  const Vector3 fwd = f->GetTransform().Forward();
  // The path rises 2 over 10, so a facing that followed the slope would have y near 0.2.
  EXPECT_NEAR(fwd.y, 0.0f, 1e-4f) << "stays upright";
  EXPECT_NEAR(fwd.z, 1.0f, 1e-4f);

  WaypointPath* back = MakePath("Out", {{0, 0, 0}, {0, 0, -10}});
  // The walker is put back at the start of the second path, which leads the opposite way and calls
  // for a half turn.
  f->GetTransform().SetPosition({0, 0, 0});
  f->SetPath(back);
  f->turnSpeed = 180;  // half a turn takes a second
  f->StartMove();
  StepSeconds(0.5);
  // After half a second, 90 of the 180 degrees remain. The further 0.6 seconds are slightly more
  // than the rest of the turn needs.
  EXPECT_NEAR(math::Angle(f->GetTransform().Rotation(), math::LookRotation({0, 0, -1})), 90.0f, 4.0f);
  StepSeconds(0.6);
  EXPECT_NEAR(f->GetTransform().Forward().z, -1.0f, 1e-3f);
}

TEST_F(PathFollowerTest, ALongFramePassingSeveralWaypointsFiresEveryOneInOrder) {
  WaypointPath* path = MakePath("In", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {10, 0, 0}});
  PathFollower* f = MakeWalker({0, 0, 0});
  f->SetPath(path);
  Record(*f);
  f->speed = 3.5f;
  f->StartMove();
  // A single frame of one second at speed 3.5 covers 3.5 units, passing the waypoints at 0, 1, 2
  // and 3 but not the one at 10.
  SetFrameTime(1.0f);
  // The cap on a frame's time is raised as well, since a lower one would shorten the step and
  // change the distance.
  world().GetTime().maximumDeltaTime = 1.0f;
  Step();
  std::vector<int> order;
  for (auto& a : arrivals) order.push_back(a.first);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_NEAR(f->GetTransform().Position().x, 3.5f, 1e-4f) << "the rest of the frame's distance is walked";
}

TEST_F(PathFollowerTest, SwappingThePathFromTheLastEventGivesFreshEventsSizedToTheNewPath) {
  WaypointPath* in = MakePath("In", {{0, 0, 0}, {2, 0, 0}});
  WaypointPath* out = MakePath("Out", {{2, 0, 0}, {2, 0, 1}, {2, 0, 2}});
  PathFollower* f = MakeWalker({0, 0, 0});
  f->SetPath(in);
  SceneEvent shared;  // one arrival event for everyone, put in the last entry
  int sharedCalls = 0, gone = 0;
  shared.AddListener([&] {
    ++sharedCalls;
    // This replaces the follower's events while one of them is still being called, which the
    // follower has to withstand.
    f->SetPath(out);
    // LastEvent is asked for after SetPath, so the listener lands on the new path's last entry and
    // not on the shared event.
    f->LastEvent()->AddListener([&] { ++gone; });
    f->StartMove();
  });
  f->events.back() = shared;
  f->StartMove();
  StepSeconds(2.0);
  EXPECT_EQ(sharedCalls, 1);
  EXPECT_EQ(f->events.size(), 3u);
  EXPECT_FALSE(f->events.back().SharesWith(shared)) << "the walk out does not fire the arrival event again";
  StepSeconds(2.0);
  EXPECT_EQ(sharedCalls, 1);
  EXPECT_EQ(gone, 1);
  EXPECT_NEAR(f->GetTransform().Position().z, 2.0f, 1e-4f);
}

TEST_F(PathFollowerTest, PausesStopsAndRefusesToWalkWithoutAPath) {
  PathFollower* f = MakeWalker({0, 0, 0});
  f->StartMove();
  EXPECT_FALSE(f->IsMoving());
  EXPECT_TRUE(Logged("no path to walk"));

  f->SetPath(MakePath("In", {{0, 0, 0}, {10, 0, 0}}));
  f->speed = 1;
  f->StartMove();
  StepSeconds(1.0);
  f->Pause();
  const float x = f->GetTransform().Position().x;
  StepSeconds(1.0);
  // The comparison is exact on purpose: a paused walker must not drift at all.
  EXPECT_EQ(f->GetTransform().Position().x, x);
  f->Resume();
  StepSeconds(1.0);
  EXPECT_GT(f->GetTransform().Position().x, x + 0.9f);
  f->Stop();
  StepSeconds(1.0);
  EXPECT_FALSE(f->IsMoving());
  // Stopping part of the way along is not an arrival, so both flags are false.
  EXPECT_FALSE(f->ReachedEnd());
}

TEST_F(PathFollowerTest, ScenePathsAreNodesInOrderWithAuthoredEventsAndAnOutline) {
  // The events list runs parallel to the waypoints: nothing for A, and for B an action that
  // activates the flag. At speed 3 the walker needs one second for the 3 units between them.
  auto result = LoadSceneJson(R"({"scene": "Test", "objects": [
    {"id": "path", "name": "Entry", "components": [{"type": "WaypointPath"}], "children": [
      {"name": "A", "transform": {"position": [0, 0, 0]}},
      {"name": "B", "transform": {"position": [0, 0, 3]}}]},
    {"id": "flag", "name": "Flag", "active": false},
    {"name": "Walker", "components": [{"type": "PathFollower", "path": {"ref": "path"}, "speed": 3, "moveOnStart": true,
      "moveToPath": false,
      "events": [[], [{"target": {"ref": "flag"}, "operation": "SetActive", "argument": true}]]}]}
  ]})");
  ASSERT_TRUE(result.ok);
  Physics::SetDebugDrawEnabled(true);
  // Clearing first leaves only the lines of the next step: two ticks and one segment.
  DebugDraw::Clear();
  Step();
  EXPECT_EQ(DebugDraw::Lines().size(), 3u) << "a tick per waypoint and a segment between them";
  // The debug switches are global, so they are turned off again before the test ends.
  Physics::SetDebugDrawEnabled(false);
  DebugDraw::SetEnabled(false);
  DebugDraw::Clear();
  StepSeconds(1.1);
  EXPECT_TRUE(FindPath("Flag")->ActiveSelf());
}

}  // namespace
