// Dragging onto drop zones through the input queue, as a player does: a zone takes only the object
// last picked up towards it, pulls it onto its drop point, and an object let go elsewhere glides home.
#include "pizza/DragObject.h"
#include "pizza/Dropper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Builds a small world with a camera, two draggable boxes and one zone, then plays queued pointer
// input into it frame by frame. Picking up a box makes it the zone's target; when that box
// overlaps the zone's trigger, the zone puts it under its drop point, raises OnDrop and keeps it
// until ResetVal. Queued input has no effect until the next Step, so the tests step after each
// move.
constexpr const char* kTable = R"({"scene": "Test", "objects": [
  {"id": "main", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
  {"name": "CameraManager", "components": [{"type": "CameraManager", "CameraBrain": {"ref": "main"}}]},
  {"name": "Flour", "transform": {"position": [-3, 0, 0]}, "components": [
    {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}, {"type": "Rigidbody", "isKinematic": true},
    {"type": "DragObject", "DropZone": {"ref": "zone", "component": "Tov::Dropper"}}]},
  {"name": "Salt", "transform": {"position": [-3, 2.5, 0]}, "components": [
    {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}, {"type": "Rigidbody", "isKinematic": true},
    {"type": "DragObject", "DropZone": {"ref": "zone", "component": "Tov::Dropper"}}]},
  {"id": "zone", "name": "Zone", "transform": {"position": [3, 0, 0]}, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [1.5, 1.5, 1.5]},
    {"type": "Tov::Dropper", "DropPos": {"ref": "point"}}],
   "children": [{"id": "point", "name": "Point", "transform": {"position": [0, -0.5, 0]}}]}
]})";

class DragObjectTest : public bctest::WorldFixture {
 protected:
  DragObjectTest() {
    LoadSceneJson(kTable);
    Step(2);
    zone = FindPath("Zone")->GetComponent<Tov::Dropper>();
    zone->OnDrop.AddListener([this] { ++drops; });
    for (const char* n : {"Flour", "Salt", "Zone/Point"}) objects[n] = FindPath(n);
  }
  // Found once: a taken object moves under the drop point.
  GameObject* Obj(const std::string& name) { return objects.at(name); }
  // Drops the depth. The boxes and the zone lie at z 0, square to the camera, so a straight line
  // in the world stays straight on the screen.
  Vector2 ScreenOf(const Vector3& world) {
    const Vector3 s = FindPath("Main Camera")->GetComponent<Camera>()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Vector3 Pos(const std::string& name) { return Obj(name)->GetTransform().Position(); }
  DragObject* Drag(const std::string& name) { return Obj(name)->GetComponent<DragObject>(); }

  // Presses on the object, moves the pointer to `to` in a few steps, and lets go.
  void MouseDrag(const std::string& name, const Vector3& to, bool release = true) {
    const Vector3 from = Pos(name);
    // Queued ahead of the press, so the button goes down over the object and not where the pointer
    // last was.
    Input::QueueMouseMove(ScreenOf(from));
    Input::QueueMouseButton(0, true);
    Step();
    for (int i = 1; i <= 5; ++i) {
      // From x -3 to 3 the stops are -1.8, -0.6, 0.6, 1.8 and 3. A box 0.8 wide centred on 1.8
      // ends at 2.2, short of the zone's edge at 2.25, so only the last stop reaches it.
      Input::QueueMouseMove(ScreenOf(from + (to - from) * (i / 5.0f)));
      Step();
    }
    Step(3);  // the finger rests there a moment
    if (release) {
      Input::QueueMouseButton(0, false);
      Step();
    }
  }

  std::map<std::string, GameObject*> objects;
  Tov::Dropper* zone = nullptr;
  int drops = 0;
};

TEST_F(DragObjectTest, TheZoneTakesItsTargetAndPullsItOntoTheDropPoint) {
  // The button stays down, which shows that the zone takes the object on contact without waiting
  // for a release.
  MouseDrag("Flour", {3, 0, 0}, false);
  EXPECT_EQ(zone->target.Get(), Obj("Flour"));
  EXPECT_TRUE(zone->Reached);
  EXPECT_TRUE(Drag("Flour")->IsReached);
  EXPECT_FALSE(Drag("Flour")->Enabled());
  EXPECT_EQ(Obj("Flour")->GetTransform().Parent(), &Obj("Zone/Point")->GetTransform());
  Input::QueueMouseButton(0, false);
  // Time for the pull to finish. The drop point is at (3, -0.5, 0), and the release must not raise
  // a second drop.
  StepSeconds(1);
  EXPECT_LT(glm::length(Pos("Flour") - Pos("Zone/Point")), 0.01f);
  EXPECT_EQ(drops, 1);
}

TEST_F(DragObjectTest, OnlyTheObjectLastPickedUpIsAcceptedAndAHoldingZoneTakesNoOther) {
  MouseDrag("Flour", {0, 0, 0});
  MouseDrag("Salt", {0, 2.5f, 0});
  EXPECT_EQ(zone->target.Get(), Obj("Salt"));
  StepSeconds(1);
  // The flour passing through the zone is not its target.
  Obj("Flour")->GetTransform().SetPosition({3, 0, 0});
  Step(2);
  EXPECT_FALSE(zone->Reached);
  EXPECT_EQ(drops, 0);
  MouseDrag("Salt", {3, 0, 0});
  EXPECT_TRUE(zone->Reached);
  EXPECT_TRUE(Drag("Salt")->IsReached);
  EXPECT_FALSE(Drag("Flour")->IsReached);
  // Held: the zone's collider is off, so even a newly picked-up target is not taken.
  MouseDrag("Flour", {3, 0, 0}, false);
  EXPECT_EQ(zone->target.Get(), Obj("Flour"));
  EXPECT_FALSE(Drag("Flour")->IsReached);
  EXPECT_EQ(drops, 1);
}

TEST_F(DragObjectTest, LetGoOverEmptySpaceItGlidesHomeAtItsSpeed) {
  SetFrameTime(0.01f);
  MouseDrag("Flour", {0, -2, 0});
  const Vector3 home{-3, 0, 0};
  // Measured after the release, whose own step may already have moved the object. One more step
  // leaves 1 - 10 * 0.01 = 0.9 of the gap; after 2 s, about 200 steps, practically nothing is
  // left.
  const float gap = glm::length(Pos("Flour") - home);
  Step();
  EXPECT_NEAR(glm::length(Pos("Flour") - home), gap * 0.9f, 0.01f) << "10 % of the gap at time 10, dt 0.01";
  StepSeconds(2);
  EXPECT_LT(glm::length(Pos("Flour") - home), 0.001f);
  EXPECT_FALSE(zone->Reached);
}

TEST_F(DragObjectTest, APressThatMissesTheObjectDoesNothing) {
  // This point is clear of both boxes, and the button is still down when the pointer reaches the
  // zone, so a drag begun by a held button rather than by a hit would show here.
  Input::QueueMouseMove(ScreenOf({0, -3, 0}));
  Input::QueueMouseButton(0, true);
  Step();
  Input::QueueMouseMove(ScreenOf({3, 0, 0}));
  Step();
  EXPECT_FALSE(Drag("Flour")->InUse);
  EXPECT_FALSE(zone->target.Get());
  EXPECT_NEAR(Pos("Flour").x, -3, 1e-4);
}

TEST_F(DragObjectTest, OneFingerDragsTooAndResetValHandsTheObjectBack) {
  Input::QueueTouchDown(0, ScreenOf(Pos("Flour")));
  Step();
  for (int i = 1; i <= 5; ++i) {
    Input::QueueTouchMove(0, ScreenOf({-3 + 6 * (i / 5.0f), 0, 0}));
    Step();
  }
  Input::QueueTouchUp(0, ScreenOf({3, 0, 0}));
  Step();
  ASSERT_TRUE(zone->Reached);
  zone->ResetVal();
  EXPECT_FALSE(Drag("Flour")->IsReached);
  EXPECT_TRUE(Drag("Flour")->Enabled());
  EXPECT_EQ(Obj("Flour")->GetTransform().Parent(), nullptr);
  // The object starts its way home inside the trigger. A zone that took it again would set Reached
  // and raise drops to 2.
  StepSeconds(2);
  EXPECT_LT(glm::length(Pos("Flour") - Vector3(-3, 0, 0)), 0.001f) << "not taken back on the way out";
  EXPECT_FALSE(zone->Reached);
  EXPECT_EQ(drops, 1);
}

}  // namespace
