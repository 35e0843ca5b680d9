// Rolling and sauce: the pin's weight grows with drags and is written only below the maximum, the pin
// stays within its Z range, a finger held still does not roll; the ladle pours the sauce; holding
// anywhere spreads it and its end brings in the trays and the first topping.
#include "pizza/FlourMakingTaskHandler.h"
#include "pizza/RollingPinHandler.h"
#include "pizza/SauceHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

namespace {

// Sets up one scene with the whole rolling and sauce sequence wired together, which the tests
// enter at different points: two work the pin with real input, one sets the pin almost full and
// follows the hand-over to the ladle, one switches the sauce on directly. Objects that a handler
// brings in later start inactive, some also at scale zero, and the draggable ones start with their
// DragObject disabled, so seeing them shown or enabled proves that the handler did it. The
// expected positions and times in the tests depend on the numbers here.
constexpr const char* kTable = R"({"scene": "Test", "objects": [
  {"id": "main", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [145, 0, -10]},
   "components": [{"type": "Camera"}]},
  {"id": "dough", "name": "Dough", "transform": {"position": [145, -3, 5]},
   "components": [{"type": "SkinnedMeshRenderer", "mesh": "dough"}]},
  {"id": "pin", "name": "Pin", "transform": {"position": [145, 0, 0]}, "components": [
    {"type": "BoxCollider", "size": [2, 1, 1]},
    {"type": "RollingPinHandler", "doughMesh": {"ref": "dough", "component": "SkinnedMeshRenderer"},
     "MinZ": -0.5, "MaxZ": 0.5, "fillSpeed": 30, "IsNeeded": true, "tutorialTxt": {"ref": "rollHint"},
     "saucePan": {"ref": "pan"}, "ladleDropzone": {"ref": "ladleZone"},
     "LadledragObject": {"ref": "ladle", "component": "DragObject"}, "LadleDropObj": {"ref": "ladleZone", "component": "Tov::Dropper"},
     "Sauce": {"ref": "sauce"}, "ladleSauce": {"ref": "ladleSauce"}, "sauceTutorialText": {"ref": "ladleHint"},
     "sauceHandler": {"ref": "sauce", "component": "SauceHandler"}}]},
  {"id": "rollHint", "name": "RollHint", "active": false},
  {"id": "ladleHint", "name": "LadleHint", "active": false},
  {"id": "pan", "name": "Pan", "active": false, "transform": {"position": [143, -3, 5], "scale": [0, 0, 0]}},
  {"id": "ladleZone", "name": "LadleZone", "active": false, "transform": {"position": [144, -3, 5], "scale": [0, 0, 0]},
   "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Tov::Dropper"}]},
  {"id": "ladle", "name": "Ladle", "transform": {"position": [143, -3, 3]}, "components": [{"type": "BoxCollider"}, {"type": "DragObject", "enabled": false}],
   "children": [{"id": "ladleSauce", "name": "LadleSauce"}]},
  {"id": "bowl", "name": "Bowl", "transform": {"position": [143.5, -3, 5]}},
  {"id": "sauce", "name": "Sauce", "active": false, "components": [
    {"type": "SkinnedMeshRenderer", "mesh": "dough"},
    {"type": "SauceHandler", "sauceMesh": {"ref": "sauce", "component": "SkinnedMeshRenderer"}, "speed": 60,
     "tutorialText": {"ref": "spreadHint"}, "ladleTransform": {"ref": "ladle"}, "bowlTransform": {"ref": "bowl"},
     "InTransition": {"ref": "swirl"}, "Tray": [{"ref": "tray0"}, {"ref": "tray1"}],
     "dragAndDropData": {"ref": "task", "component": "FlourMakingTaskHandler"}}]},
  {"id": "spreadHint", "name": "SpreadHint", "active": false},
  {"id": "swirl", "name": "Swirl", "active": false},
  {"id": "tray0", "name": "Tray0", "active": false, "transform": {"scale": [0, 0, 0]}},
  {"id": "tray1", "name": "Tray1", "active": false, "transform": {"scale": [0, 0, 0]}},
  {"id": "task", "name": "Task", "components": [{"type": "FlourMakingTaskHandler",
    "IngredientsDragAndDrop": [{"dragObject": {"ref": "olive", "component": "DragObject"}, "Dropping": {"ref": "oliveZone", "component": "Tov::Dropper"}}]}]},
  {"id": "olive", "name": "Olive", "components": [{"type": "BoxCollider"}, {"type": "DragObject", "enabled": false}]},
  {"id": "oliveZone", "name": "OliveZone", "active": false, "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Tov::Dropper"}]}
]})";

class RollingPinHandlerTest : public bctest::WorldFixture {
 protected:
  RollingPinHandlerTest() {
    LoadSceneJson(kTable);
    Step();
    for (const char* n : {"Pin", "Dough", "Sauce", "Pan", "LadleZone", "Ladle", "Tray0", "Tray1", "Swirl", "OliveZone",
                          "RollHint", "LadleHint", "SpreadHint"}) {
      objects[n] = FindPath(n);
    }
    pin = Obj("Pin")->GetComponent<RollingPinHandler>();
  }
  // Throws for a name that is not in the constructor's list, so a new object must be added there
  // first. Olive, LadleSauce and the camera are not in it and are looked up with FindPath.
  GameObject* Obj(const std::string& n) { return objects.at(n); }
  bool Shown(const std::string& n) { return Obj(n)->ActiveSelf(); }
  // Reads the weight on the mesh itself, not the handler's own counter blendValue. The two differ
  // once the counter passes the maximum.
  float DoughWeight() { return Obj("Dough")->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0); }
  // Projects the pin's present position to pixels, so that a press there lands on its collider.
  // The result goes stale as soon as the pin moves; the tests then shift their own copy.
  Vector2 PinOnScreen() {
    const Vector3 s = FindPath("Main Camera")->GetComponent<Camera>()->WorldToScreenPoint(Obj("Pin")->GetTransform().Position());
    return {s.x, s.y};
  }

  std::map<std::string, GameObject*> objects;
  RollingPinHandler* pin = nullptr;
};

TEST_F(RollingPinHandlerTest, MouseDragsRollThePinWithinItsRangeAndAHeldButtonKeepsFilling) {
  pin->AnimateTutorial();
  EXPECT_TRUE(Shown("RollHint"));
  Vector2 at = PinOnScreen();
  // The pointer has to be over the pin when the press is handled, so the move is queued ahead of
  // the button and both are taken in by the same step.
  Input::QueueMouseMove(at);
  Input::QueueMouseButton(0, true);
  Step();
  ASSERT_TRUE(pin->isDragging);
  // Ten moves of 100 pixels are meant to overshoot: at the 0.001 per pixel of the touch test they
  // would add up to 1.0, twice MaxZ.
  for (int i = 0; i < 10; ++i) {
    at.y += 100;
    Input::QueueMouseMove(at);
    Step();
  }
  EXPECT_NEAR(Obj("Pin")->GetTransform().Position().z, 0.5f, 1e-4) << "held at MaxZ";
  EXPECT_NEAR(Obj("Pin")->GetTransform().Position().x, 145, 1e-4);
  const float rolled = DoughWeight();
  // With fillSpeed 30 a frame of 1/60 s adds 0.5, so the ten drag frames give about 5 and the 30
  // held frames below about 15. The bounds of 4 and 10 leave room for a frame or two that does not
  // fill.
  EXPECT_GT(rolled, 4);
  Step(30);
  EXPECT_GT(DoughWeight(), rolled + 10) << "a held mouse button fills without moving";
  Input::QueueMouseButton(0, false);
  Step();
  // Read only after the frame that handles the release, so a last bit of filling in that frame
  // cannot upset the exact comparison.
  const float released = DoughWeight();
  StepSeconds(1);
  EXPECT_FLOAT_EQ(DoughWeight(), released);
  EXPECT_NEAR(Obj("Pin")->GetTransform().Position().z, 0, 0.01f) << "back to its rest";
}

TEST_F(RollingPinHandlerTest, AFingerHeldStillDoesNotRollAndTouchesOffThePinDoNothing) {
  // A corner of the screen, far from the pin. The long move that follows must not pick the pin up,
  // because the touch did not begin on it.
  Input::QueueTouchDown(0, {5, 5});
  Step();
  Input::QueueTouchMove(0, {5, 300});
  Step();
  EXPECT_FALSE(pin->isDragging);
  EXPECT_FLOAT_EQ(DoughWeight(), 0);
  Input::QueueTouchUp(0, {5, 300});
  Step();

  Vector2 at = PinOnScreen();
  Input::QueueTouchDown(0, at);
  Step();
  // A mouse button held still would have added about 10 in this time; a finger must add exactly
  // nothing.
  Step(20);  // stationary
  EXPECT_FLOAT_EQ(pin->blendValue, 0);
  // 50 pixels down give z = -0.05, well inside the range from -0.5 to 0.5, so the clamp plays no
  // part in the measured ratio.
  at.y -= 50;
  Input::QueueTouchMove(0, at);
  Step();
  EXPECT_GT(pin->blendValue, 0);
  EXPECT_NEAR(Obj("Pin")->GetTransform().Position().z, -0.05f, 1e-3) << "0.001 per pixel";
}

TEST_F(RollingPinHandlerTest, AJumpPastTheMaximumKeepsTheLastWeightFinishesAndBringsInTheLadle) {
  // Counter and mesh are set to the same value, since the test compares what becomes of each.
  // Setting isDragging by hand means that the press need not hit the pin.
  pin->blendValue = 99.9f;
  pin->UpdateBlendShape(0, 99.9f);
  pin->isDragging = true;
  Input::QueueMouseButton(0, true);  // held, the fill runs this frame: +0.5
  // The counter goes from 99.9 to 100.4 in this one frame. That is past the maximum, so the weight
  // is not written and the mesh stays at 99.9, while the handler still counts as filled.
  Step();
  EXPECT_NEAR(DoughWeight(), 99.9f, 1e-3) << "only written below the maximum";
  EXPECT_TRUE(pin->IsFilled);
  EXPECT_FALSE(pin->IsNeeded);
  StepSeconds(1.55);
  EXPECT_NEAR(Obj("Pin")->GetTransform().Position().x, 145.85f, 1e-3) << "the pin leaves";
  EXPECT_TRUE(Shown("Pan"));
  StepSeconds(1.1);
  EXPECT_TRUE(Shown("LadleZone"));
  EXPECT_TRUE(Obj("Ladle")->GetComponent<DragObject>()->Enabled());
  EXPECT_TRUE(Shown("LadleHint"));

  pin->DropSauce();  // the ladle zone's drop event
  // Measured from the drop, the sauce is due at 1.5 + 0.5 = 2.0 s. The checks at 1.9 s and 2.1 s
  // enclose that moment.
  StepSeconds(1.9);
  EXPECT_FALSE(Shown("Sauce")) << "tips after 1.5 s, in 0.5 s";
  StepSeconds(0.2);
  EXPECT_TRUE(Shown("Sauce"));
  EXPECT_FALSE(FindPath("Ladle/LadleSauce")->ActiveSelf());
  EXPECT_TRUE(Shown("SpreadHint"));
  StepSeconds(0.6);
  EXPECT_FALSE(Obj("LadleZone")->GetComponent<Tov::Dropper>()->Enabled()) << "no longer pulls the ladle";
}

TEST_F(RollingPinHandlerTest, HoldingAnywhereSpreadsTheSauceAndItsEndBringsTheTraysAndTheFirstTopping) {
  // Activating the sauce by hand skips the rolling and the ladle, which normally come first.
  Obj("Sauce")->SetActive(true);
  Step();
  auto* sauce = Obj("Sauce")->GetComponent<SauceHandler>();
  Input::QueueMouseMove({3, 3});
  Input::QueueMouseButton(0, true);
  Step();
  EXPECT_TRUE(sauce->OnTouch);
  StepSeconds(1);
  // At speed 60 a second of holding adds about 60, or 1 per frame.
  EXPECT_GT(sauce->blendValue, 55);
  Input::QueueMouseButton(0, false);
  Step();
  const float held = sauce->blendValue;
  Step(10);
  EXPECT_FLOAT_EQ(sauce->blendValue, held) << "released: no spreading";
  Input::QueueMouseButton(0, true);
  int frames = 0;
  // About 40 more frames are needed from here. The cap of 200 ends the loop if the sauce never
  // fills, and the checks below then fail instead of the test hanging.
  while (!sauce->IsFilled && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(sauce->IsCompleted) << "finishes one frame after passing the total";
  Step();
  EXPECT_TRUE(sauce->IsCompleted);
  EXPECT_FALSE(sauce->OnTouch);
  // The sauce keeps the dough's rule: the step that passes the total is not written to the mesh.
  EXPECT_LT(Obj("Sauce")->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 100);
  StepSeconds(1.05);
  EXPECT_NEAR(Obj("Ladle")->GetTransform().Position().x, 147, 1e-3);
  EXPECT_TRUE(!Shown("Swirl"));
  StepSeconds(0.55);
  EXPECT_TRUE(Shown("Swirl"));
  StepSeconds(1.0);
  EXPECT_TRUE(Shown("Tray0"));
  EXPECT_TRUE(Shown("Tray1"));
  StepSeconds(1.1);
  // The sauce handler reaches the toppings through dragAndDropData. The first entry of the task's
  // ingredient list becomes draggable and its drop zone active, about 3.7 s after the sauce was
  // completed.
  EXPECT_TRUE(FindPath("Olive")->GetComponent<DragObject>()->Enabled());
  EXPECT_TRUE(Shown("OliveZone")) << "the first topping's zone comes up";
}

}  // namespace
