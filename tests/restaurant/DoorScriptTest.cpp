// Doors: walking into a door's trigger swings it away from the player and quiets the triggers;
// Closeback swings it shut a second later and arms them again.
#include "platform/core/Math.h"
#include "restaurant/DoorScript.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Loads a one-door scene from JSON, teleports kinematic bodies into its two trigger volumes and
// checks the door's yaw and whether the volumes stay active. The fixture's constructor loads the
// scene, MoveTo supplies the entry and DoorYaw reads the result as a signed angle. Each volume
// calls Check with its own argument, true outside and false inside, and the tests expect +90 and
// -90 degrees respectively.
constexpr const char* kDoor = R"({"scene": "Door", "objects": [
  {"id": "door", "name": "Door", "components": [{"type": "DoorScript", "Triggers": [{"ref": "outside"}, {"ref": "inside"}]}]},
  {"id": "outside", "name": "Outside", "transform": {"position": [0, 1, -1.5], "scale": [3, 2, 1]}, "components": [
    {"type": "BoxCollider", "isTrigger": true},
    {"type": "TriggerEvents", "TriggerTags": ["Player"],
     "OnTriggerEnterEvent": [{"target": {"ref": "door", "component": "DoorScript"}, "operation": "Check", "argument": true}]}]},
  {"id": "inside", "name": "Inside", "transform": {"position": [0, 1, 1.5], "scale": [3, 2, 1]}, "components": [
    {"type": "BoxCollider", "isTrigger": true},
    {"type": "TriggerEvents", "TriggerTags": ["Player"],
     "OnTriggerEnterEvent": [{"target": {"ref": "door", "component": "DoorScript"}, "operation": "Check", "argument": false}]}]},
  {"name": "Player", "tag": "Player", "transform": {"position": [0, 1, -4]}, "components": [
    {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Cat", "transform": {"position": [0, 1, 4]}, "components": [
    {"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "isKinematic": true}]}
]})";

class DoorScriptTest : public bctest::WorldFixture {
 protected:
  DoorScriptTest() {
    LoadSceneJson(kDoor, true, "Door");
    Step();
  }
  // -180..180
  float DoorYaw() {
    const float y = math::ToEuler(FindPath("Door")->GetTransform().LocalRotation()).y;
    // A swing of -90 can come back as 270; folding it gives the two directions opposite signs.
    return y > 180 ? y - 360 : y;
  }
  void MoveTo(const char* who, Vector3 p) {
    FindPath(who)->GetTransform().SetPosition(p);
    StepSeconds(0.1);
  }
};

TEST_F(DoorScriptTest, ADoorOpensAwayFromThePlayerOnEntryAndTheTriggersGoQuiet) {
  // The Cat has a collider and a kinematic body like the player but no tag, so an unmoved door
  // here shows the volume's tag list at work.
  MoveTo("Cat", {0, 1, 1.5});
  EXPECT_NEAR(DoorYaw(), 0, 0.01f) << "only the player opens the door";
  MoveTo("Player", {0, 1, -1.5});
  StepSeconds(0.6);
  EXPECT_NEAR(DoorYaw(), 90, 0.5f);
  EXPECT_FALSE(FindPath("Outside")->ActiveSelf());
  EXPECT_FALSE(FindPath("Inside")->ActiveSelf());
}

TEST_F(DoorScriptTest, ComingFromInsideItOpensTheOtherWayAndClosebackShutsItAndArmsTheTriggers) {
  MoveTo("Player", {0, 1, 1.5});
  StepSeconds(0.6);
  EXPECT_NEAR(DoorYaw(), -90, 0.5f);
  // The player leaves the inside volume before the close, so nobody is standing in it when the
  // triggers come back.
  MoveTo("Player", {0, 1, 6});
  FindPath("Door")->GetComponent<DoorScript>()->StartCloseback();
  StepSeconds(0.9);
  EXPECT_NEAR(DoorYaw(), -90, 0.5f) << "it waits a second first";
  // 0.9 s plus 0.7 s makes 1.6 s, which leaves about 0.6 s for the swing after the one-second
  // wait.
  StepSeconds(0.7);
  EXPECT_NEAR(DoorYaw(), 0, 0.5f);
  EXPECT_TRUE(FindPath("Outside")->ActiveSelf());
  EXPECT_TRUE(FindPath("Inside")->ActiveSelf());
}

}  // namespace
