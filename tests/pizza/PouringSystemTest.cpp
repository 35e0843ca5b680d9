// Pouring and mixing: a container's arrival, tilt, pour and exit with its timings; one pour per
// container; the flour bag's next zone; the water surfaces; the oil bottle bringing up the mixer's
// buttons; the mixer running and stopping into the progress panel and the transition; the spoons.
#include "pizza/FlourMakingTaskHandler.h"
#include "pizza/FlourPouringSystem.h"
#include "pizza/MixerHandler.h"
#include "pizza/OilPouringSystem.h"
#include "pizza/SpoonCircularHandler.h"
#include "pizza/WaterPouringSystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

namespace {

// Drives the containers, the mixer and the spoon of a small kitchen by calling their methods and
// pressing their buttons, then checks the scene shortly before and after each change. A container
// slides in, pours and leaves, and that leads on: the flour bag to the next zone through the task
// handler, the oil bottle to the mixer's buttons. The mixer runs from Mix to Stop and ends in the
// transition. The tests read visibility, transforms and recorded sounds, and time passes only when
// they step it.
constexpr const char* kMixing = R"({"scene": "Test", "objects": [
  {"id": "snd", "name": "Sounds", "components": [{"type": "AudioSource", "playOnAwake": false},
    {"type": "SoundsManager", "audioSource": {"ref": "snd", "component": "AudioSource"}, "MixerSound": "synth:sizzle"}]},
  {"id": "task", "name": "Task", "components": [{"type": "FlourMakingTaskHandler",
    "dragAndDropData": [{"Dropping": {"ref": "z0", "component": "Tov::Dropper"}}, {"Dropping": {"ref": "z1", "component": "Tov::Dropper"}}],
    "dummyObjSizes": [1, 1, 1, 1]}]},
  {"id": "z0", "name": "Zone0", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Tov::Dropper"}]},
  {"id": "z1", "name": "Zone1", "active": false, "transform": {"scale": [0.2, 0.2, 0.2]},
   "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Tov::Dropper"}]},
  {"id": "bag", "name": "Bag", "transform": {"position": [0, 5, 0]}, "components": [
    {"type": "BoxCollider"}, {"type": "DragObject", "enabled": false},
    {"type": "FlourPouringSystem", "pouringParticle": {"ref": "stream", "component": "ParticleSystem"},
     "dragObject": {"ref": "bag", "component": "DragObject"}, "dropper": {"ref": "z0", "component": "Tov::Dropper"},
     "flourMakingTaskHandler": {"ref": "task", "component": "FlourMakingTaskHandler"},
     "rotateDirection": [0, 0, 100], "indirection": [0, 1, 0], "pourSound": "synth:whoosh"}]},
  {"id": "stream", "name": "Stream", "components": [{"type": "ParticleSystem"}]},
  {"id": "oil", "name": "Oil", "transform": {"position": [2, 1, 0]}, "components": [
    {"type": "OilPouringSystem", "pouringParticle": {"ref": "oilStream", "component": "ParticleSystem"},
     "indirection": [2, 1, 0], "MixerHandler": {"ref": "mixer", "component": "MixerHandler"},
     "Mixbutton": [{"ref": "mix", "component": "Button"}, {"ref": "stop", "component": "Button"}],
     "tutorial": [{"ref": "hand0"}, {"ref": "hand1"}]}]},
  {"id": "oilStream", "name": "OilStream", "components": [{"type": "ParticleSystem"}]},
  {"id": "mix", "name": "Mix", "active": false, "transform": {"scale": [0, 0, 0]}, "components": [{"type": "Button"}]},
  {"id": "stop", "name": "Stop", "active": false, "transform": {"scale": [0, 0, 0]}, "components": [{"type": "Button"}]},
  {"id": "hand0", "name": "Hand0", "active": false, "transform": {"position": [0, -229, 0]}},
  {"id": "hand1", "name": "Hand1", "active": false, "transform": {"position": [0, -229, 0]}},
  {"id": "mixer", "name": "Mixer", "components": [{"type": "MixerHandler", "grinder": {"ref": "blade"},
    "rotateDirection": [0, 360, 0], "rotateDuration": 0.5,
    "transitionHandler": {"ref": "mixer", "component": "TransitionHandler"},
    "progressPanel": {"ref": "panel"}, "progressText": {"ref": "ptext"}, "confetti": {"ref": "confetti"}},
    {"type": "TransitionHandler", "InTransition": {"ref": "swirl"}}],
   "children": [{"id": "blade", "name": "Blade"}]},
  {"id": "panel", "name": "Panel", "active": false},
  {"id": "ptext", "name": "ProgressText", "active": false, "transform": {"scale": [0, 0, 0]}},
  {"id": "confetti", "name": "Confetti", "active": false},
  {"id": "swirl", "name": "Swirl", "active": false},
  {"id": "w0", "name": "Water0"}, {"id": "w1", "name": "Water1", "active": false}, {"id": "w2", "name": "Water2", "active": false},
  {"name": "Jug", "components": [{"type": "WaterPouringSystem", "waterMeshes": [{"ref": "w0"}, {"ref": "w1"}, {"ref": "w2"}]}]},
  {"name": "Cup", "components": [{"type": "WaterPouringSystem", "waterMeshes": [{"ref": "w2"}]}]},
  {"id": "bowl", "name": "Bowl", "transform": {"position": [4, 0, 6]}},
  {"name": "Spoon", "transform": {"position": [4, 0.5, 7]}, "components": [{"type": "SpoonCircularHandler", "centerPoint": {"ref": "bowl"}}]}
]})";

class PouringSystemTest : public bctest::WorldFixture {
 protected:
  PouringSystemTest() {
    LoadSceneJson(kMixing);
    // Lets the components start up before a test takes over, so the waits in the tests begin with
    // the containers already on their way in.
    Step();
    for (const char* n : {"Bag", "Oil", "Mixer/Blade", "Mix", "Stop", "Hand0", "Panel", "Confetti", "Swirl", "Zone0", "Zone1"}) {
      objects[n] = FindPath(n);
    }
    bag = Obj("Bag")->GetComponent<FlourPouringSystem>();
    bag->OnComplete.AddListener([this] { ++bagDone; });
  }
  // Takes the names listed in the constructor, a child by its full path such as "Mixer/Blade";
  // std::map::at throws for any other.
  GameObject* Obj(const std::string& n) { return objects.at(n); }
  bool Shown(const std::string& n) { return Obj(n)->ActiveSelf(); }
  // Gives access to the sounds that were played, counted by clip name. The pointer is dereferenced
  // unchecked, so the recording backend has to be in place.
  NullAudioBackend& recorder() { return *Audio::Recorder(); }

  std::map<std::string, GameObject*> objects;
  FlourPouringSystem* bag = nullptr;
  int bagDone = 0;
};

TEST_F(PouringSystemTest, AContainerArrivesPoursOnceAndLeavesFiveAndAHalfSecondsAfterItsDrop) {
  // The bag starts at y 5 and slides to y 1, its indirection in the scene, within 1 s. Its
  // DragObject is off in the scene and has to come on by the end of the slide.
  StepSeconds(1.05);
  EXPECT_NEAR(Obj("Bag")->GetTransform().LocalPosition().y, 1, 1e-3) << "slid into view";
  EXPECT_TRUE(Obj("Bag")->GetComponent<DragObject>()->Enabled()) << "draggable once arrived";

  bag->StartRotation();  // the zone's drop event
  // The waits add up from the drop: the zone is still on at 0.45 s and off at 0.55 s, the pour
  // runs at 1.05 s, the bag still shows at 3.95 s and 5.35 s, and it is hidden at 5.6 s.
  StepSeconds(0.45);
  EXPECT_TRUE(Obj("Zone0")->GetComponent<Tov::Dropper>()->Enabled());
  StepSeconds(0.1);
  EXPECT_FALSE(Obj("Zone0")->GetComponent<Tov::Dropper>()->Enabled()) << "the zone stops pulling as the tilt starts";
  StepSeconds(0.5);
  EXPECT_TRUE(bag->isPouring);
  // If this call were accepted, it would play the sound again and schedule another stop; the sound
  // count and the final check on bagDone would catch that.
  bag->StartPouring();  // a second pour while one runs changes nothing
  StepSeconds(2.9);
  EXPECT_EQ(recorder().CountPlayed("synth:whoosh"), 1);
  EXPECT_TRUE(Shown("Bag"));
  StepSeconds(1.4);
  EXPECT_TRUE(Shown("Bag")) << "still leaving";
  StepSeconds(0.25);
  EXPECT_FALSE(Shown("Bag"));
  EXPECT_EQ(bagDone, 1);
  EXPECT_FALSE(bag->isPouring);
  // The zone list belongs to the task handler, so this shows that the bag's exit reached it. The
  // zone then grows from scale 0.2 to 1, the size listed for it.
  EXPECT_TRUE(Shown("Zone1")) << "the flour bag's exit brings up the second zone";
  StepSeconds(0.6);
  EXPECT_NEAR(Obj("Zone1")->GetTransform().LocalScale().x, 1, 1e-3);
  // Long enough for a stop left over from the ignored second pour to raise OnComplete again.
  StepSeconds(3);
  EXPECT_EQ(bagDone, 1) << "no second stop was scheduled";
}

TEST_F(PouringSystemTest, TheWaterSurfacesSwitchToAllButTheFirst) {
  FindPath("Jug")->GetComponent<WaterPouringSystem>()->MeshesStatus();
  EXPECT_FALSE(FindPath("Water0")->ActiveSelf());
  EXPECT_TRUE(FindPath("Water1")->ActiveSelf());
  EXPECT_TRUE(FindPath("Water2")->ActiveSelf());
  // The cup's one surface is Water2, which the jug has just switched on, so hiding it is a real
  // change. The first surface goes off here too, and there is no other to show.
  FindPath("Cup")->GetComponent<WaterPouringSystem>()->MeshesStatus();
  EXPECT_FALSE(FindPath("Water2")->ActiveSelf()) << "a single surface is hidden";
}

TEST_F(PouringSystemTest, TheOilBringsUpTheMixerWhichRunsUntilStoppedAndLeadsToTheTransition) {
  auto* oil = Obj("Oil")->GetComponent<OilPouringSystem>();
  int oilDone = 0;
  oil->OnComplete.AddListener([&] { ++oilDone; });
  // Waits out the arrival. The pour is then started directly, without a drop or a tilt, so the
  // times below count from the pour itself.
  StepSeconds(1.1);
  oil->StartPouring();
  StepSeconds(3.6);
  EXPECT_EQ(oilDone, 1) << "fires as the bottle starts moving out";
  EXPECT_TRUE(Shown("Oil")) << "the oil bottle is not hidden";
  EXPECT_FALSE(Shown("Mix"));
  // 3.6 + 1.5 = 5.1 s after the pour started. OnComplete had already been raised at 3.6 s with the
  // buttons still hidden, so they do not come up together with it.
  StepSeconds(1.5);
  EXPECT_TRUE(Shown("Mix")) << "2 s after the pour stopped";
  EXPECT_TRUE(Shown("Hand0"));
  // The button has scale 0 in the scene, and this wait gives it time to grow before it is pressed.
  StepSeconds(0.6);
  Obj("Mix")->GetComponent<Button>()->Press();
  StepSeconds(0.7);
  EXPECT_NEAR(Obj("Mix")->GetTransform().LocalScale().x, 0, 1e-3) << "the button shrinks away";
  EXPECT_FALSE(Shown("Hand0"));
  EXPECT_EQ(recorder().CountPlayed("synth:sizzle"), 1) << "the mixer sound";
  const float a = math::ToEuler(Obj("Mixer/Blade")->GetTransform().LocalRotation()).y;
  // With 360 degrees in a rotateDuration of 0.5 s, a check after a full half second could find the
  // blade back at the same angle. Seven frames end well inside one turn.
  Step(7);
  EXPECT_NE(math::ToEuler(Obj("Mixer/Blade")->GetTransform().LocalRotation()).y, a) << "the blade turns";
  // 0.7 s, seven frames and 4.5 s make about 5.3 s since Mix was pressed, just past the 5 s at
  // which Stop is offered.
  StepSeconds(4.5);
  ASSERT_TRUE(Shown("Stop")) << "5 s after Mix";
  StepSeconds(0.6);
  Obj("Stop")->GetComponent<Button>()->Press();
  // One step lets the stop take effect before the angle is noted, so a last movement in that frame
  // does not count as turning on.
  Step();
  const Quaternion stopped = Obj("Mixer/Blade")->GetTransform().LocalRotation();
  StepSeconds(0.5);
  EXPECT_LT(math::Angle(stopped, Obj("Mixer/Blade")->GetTransform().LocalRotation()), 0.01f) << "the blade stops";
  EXPECT_TRUE(Shown("Panel"));
  // About 0.9 s after Stop the confetti is up but the transition is not. A further 4.7 s brings it
  // to about 5.6 s, when the panel and the confetti are gone and the transition shows.
  StepSeconds(0.4);
  EXPECT_TRUE(Shown("Confetti"));
  EXPECT_FALSE(Shown("Swirl"));
  StepSeconds(4.7);
  EXPECT_FALSE(Shown("Panel"));
  EXPECT_FALSE(Shown("Confetti"));
  EXPECT_TRUE(Shown("Swirl")) << "the transition object leads to the table";
}

TEST_F(PouringSystemTest, TheCircularSpoonRunsOnItsCircleAndSitsAtTheCentreWhenThePointerIsThere) {
  auto* spoon = FindPath("Spoon")->GetComponent<SpoonCircularHandler>();
  // The centre is (4, 0, 6) and the pointer is 6 m away along +X. The spoon goes 1.5 m from the
  // centre in that direction, so x is 4 + 1.5 = 5.5, while the pointer's height of 0 is ignored.
  spoon->FollowPointer({10, 0, 6});
  Vector3 p = spoon->GetTransform().Position();
  EXPECT_NEAR(p.x, 5.5f, 1e-4);
  EXPECT_NEAR(p.y, 0.5f, 1e-4) << "keeps its own height";
  EXPECT_NEAR(p.z, 6, 1e-4);
  // The pointer is exactly on the centre, so there is no direction to place the spoon in, and
  // dividing by the zero distance would give NaN. The expected result is the centre itself with a
  // yaw of 90.
  spoon->FollowPointer({4, 0, 6});
  p = spoon->GetTransform().Position();
  EXPECT_NEAR(p.x, 4, 1e-4);
  EXPECT_NEAR(p.z, 6, 1e-4);
  EXPECT_NEAR(math::ToEuler(spoon->GetTransform().Rotation()).y, 90, 1e-2);
  // Let go, it drifts halfway home each frame.
  Step();
  // Home is z 7, where the scene put the spoon. From z 6 half of the 1 m gap is covered in one
  // frame, which gives 6.5.
  EXPECT_NEAR(spoon->GetTransform().Position().z, 6.5f, 1e-3);
}

}  // namespace
