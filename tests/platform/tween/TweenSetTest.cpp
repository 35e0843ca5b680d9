// Authored tween sets read from scene data: restart and rewind by id from scene events, the record
// fields, kinds other modules plug in, bad records, lifetime, play-on-enable and copies.
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSet.h"
#include "platform/tween/Tweens.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Loads small scenes from JSON and checks that the tweens written in a TweenSet component behave
// as their records say. Trigger gives a scene an event that tests fire by hand, and its bindings
// call the set's operations with a tween id as argument; Dial is a plain component for a tween
// kind registered by the test. The fixture registers both types first, then each test loads a
// scene, steps frames of an eighth of a second and reads the transforms back.
class Trigger : public Behaviour {
  ENGINE_TYPE(Trigger, Behaviour)
 public:
  SceneEvent onPress;
  // Binds the JSON key "onPress" to the field, which is how the scenes below fill in the event's
  // bindings.
  static void Reflect(TypeBuilder<Trigger>& t) { t.Field("onPress", &Trigger::onPress); }
};

class Dial : public Behaviour {
  ENGINE_TYPE(Dial, Behaviour)
 public:
  float fill = 0;
};

class TweenSets : public bctest::WorldFixture {
 protected:
  TweenSets() {
    SetFrameTime(0.125f);
    // Has to happen before a scene is loaded, since the JSON names these components by type.
    RegisterType<Trigger>();
    RegisterType<Dial>();
  }
  Transform& At(const std::string& path) {
    GameObject* g = FindPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g->GetTransform();
  }
  // Fires the event directly, with no input or frame involved. The object must exist and carry a
  // Trigger.
  void Press(const std::string& path) { FindPath(path)->GetComponent<Trigger>()->onPress.Invoke(); }
};

// A dialogue box that grows in and lifts its text when opened, with an idle spin of its own.
constexpr const char* kDialogueScene = R"({"scene": "Test", "objects": [
  {"id": "box", "name": "DialogueBox", "transform": {"scale": 0}, "components": [
    {"type": "TweenSet", "tweens": [
      {"id": "IsOpen", "kind": "ScaleUniform", "floatValue": 1, "duration": 0.5, "ease": "OutBack",
       "playOn": "Manual"},
      {"id": "IsOpen", "kind": "LocalMoveY", "floatValue": 2, "duration": 0.5, "ease": "Linear",
       "target": {"ref": "text"}, "playOn": "Manual"},
      {"id": "Idle", "kind": "LocalRotate", "value": [0, 90, 0], "duration": 1, "ease": "Linear",
       "loops": -1, "loopType": "Incremental", "rotateMode": "FastBeyond360"}
    ]}],
   "children": [{"id": "text", "name": "Text"}]},
  {"name": "Open", "components": [{"type": "Trigger", "onPress": [
    {"target": {"ref": "box", "component": "TweenSet"}, "operation": "RestartById", "argument": "IsOpen"}]}]},
  {"name": "Close", "components": [{"type": "Trigger", "onPress": [
    {"target": {"ref": "box", "component": "TweenSet"}, "operation": "RewindById", "argument": "IsOpen"}]}]}
]})";

// Two records share the id "IsOpen", and the second moves the child through its target reference,
// so one event has to drive both objects.
TEST_F(TweenSets, AnAuthoredGroupRestartsAndRewindsByIdFromSceneEvents) {
  LoadSceneJson(kDialogueScene);
  Transform& box = At("DialogueBox");
  Transform& text = At("DialogueBox/Text");
  Step(2);
  EXPECT_EQ(box.LocalScale(), Vector3(0)) << "manual tweens wait to be asked";
  // Two frames at 90 degrees per second turn it 22.5 degrees, just past the limit of 20.
  EXPECT_GT(math::Angle(box.LocalRotation(), Quaternion(1, 0, 0, 0)), 20.0f)
      << "the idle spin plays at start";

  // The second round shows that finished and rewound tweens stay in the set, ready to be
  // restarted.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Press("Open");
    Step(4);
    EXPECT_FLOAT_EQ(box.LocalScale().x, 1);
    EXPECT_FLOAT_EQ(text.LocalPosition().y, 2);
    Press("Close");
    // Read with no Step after the press, so the rewind has to write the values itself.
    EXPECT_FLOAT_EQ(box.LocalScale().x, 0) << "rewinding puts the closed look back at once";
    EXPECT_FLOAT_EQ(text.LocalPosition().y, 0);
    Step(4);
    EXPECT_FLOAT_EQ(text.LocalPosition().y, 0);
  }
  auto* set = FindPath("DialogueBox")->GetComponent<TweenSet>();
  EXPECT_EQ(set->Tweens("IsOpen").size(), 2u);
  // Opening and closing by id must leave tweens with another id running.
  EXPECT_TRUE(set->Tweens("Idle").front().IsPlaying());
}

TEST_F(TweenSets, RecordsCarryRelativeFromDelayAndACustomCurve) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Patty", "transform": {"position": [0, 5, 0]}, "components": [{"type": "TweenSet", "tweens": [
      {"kind": "LocalMove", "value": [0, 1, 0], "relative": true, "from": true, "duration": 1, "ease": "Linear"}]}]},
    {"name": "Shovel", "components": [{"type": "TweenSet", "tweens": [
      {"kind": "MoveX", "floatValue": 4, "duration": 1, "delay": 0.5, "ease": "Custom",
       "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}]}]}
  ]})");
  Transform& patty = At("Patty");
  Transform& shovel = At("Shovel");
  Step();
  // A relative "from" starts at 5 + 1 = 6 and returns to 5; one frame of eight covers an eighth of
  // the way, leaving 5.875.
  EXPECT_FLOAT_EQ(patty.LocalPosition().y, 5.875f) << "jumped up by one at start, coming back";
  Step(7);
  EXPECT_FLOAT_EQ(patty.LocalPosition().y, 5);
  // After 1 s in total, 0.5 s went to the delay and 0.5 s to the move. The keys give no tangents,
  // so the curve is flat at both ends and symmetric, and its middle is 0.5: 4 * 0.5 = 2.
  EXPECT_FLOAT_EQ(shovel.Position().x, 2) << "half way along a flat-ended curve, after the delay";
  Step(4);
  EXPECT_FLOAT_EQ(shovel.Position().x, 4);
}

TEST_F(TweenSets, OtherModulesPlugInKindsAndBadRecordsAreReportedAndSkipped) {
  // A kind is a function that builds a tween from a record and its object. This one reads just the
  // end value and duration; it must be registered before the scene that uses it is loaded.
  TweenSet::RegisterKind("DialFill", [](const TweenRecord& r, GameObject& g) -> Tween {
    Dial* d = g.GetComponent<Dial>();
    // An object without a Dial yields an empty handle rather than a tween.
    if (!d) return {};
    // Passing the component as target ties the tween to its lifetime, which matters because the
    // lambdas keep a bare pointer to it.
    return tween::To<float>(
        d, [d] { return d->fill; }, [d](const float& v) { d->fill = v; }, r.floatValue, r.duration);
  });
  EXPECT_TRUE(TweenSet::HasKind("DialFill"));
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Timer", "components": [{"type": "Dial"}, {"type": "TweenSet", "tweens": [
      {"kind": "Wobble", "duration": 1},
      {"kind": "DialFill", "floatValue": 1, "duration": 1, "ease": "Linear"}]}]}
  ]})");
  Step(4);
  // The unknown record comes first in the list, so the Dial reaching 0.5 also proves that the
  // records after it still load.
  EXPECT_TRUE(Logged("TweenSet on 'Timer': unknown tween kind \"Wobble\""));
  EXPECT_FLOAT_EQ(FindPath("Timer")->GetComponent<Dial>()->fill, 0.5f);
}

TEST_F(TweenSets, DestroyingTheSetStopsItsTweensEvenOnOtherObjects) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"id": "door", "name": "Door"},
    {"name": "Switch", "components": [{"type": "TweenSet", "tweens": [
      {"kind": "LocalMoveX", "floatValue": 1, "duration": 1, "ease": "Linear", "target": {"ref": "door"}}]}]}
  ]})");
  Step(2);
  world().Destroy(FindPath("Switch"));
  Step(4);
  // Two frames moved the door 0.25. The door itself is still alive, so it is the set's death that
  // stops the tween.
  EXPECT_FLOAT_EQ(At("Door").LocalPosition().x, 0.25f);
}

TEST_F(TweenSets, PlayOnEnableRestartsEachTimeTheObjectComesBack) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Icon", "components": [{"type": "TweenSet", "tweens": [
      {"id": "AppOpen_Icon", "kind": "LocalMoveX", "floatValue": 1, "duration": 1, "ease": "Linear",
       "playOn": "Enable"}]}]}
  ]})");
  GameObject* icon = FindPath("Icon");
  Step(8);
  EXPECT_FLOAT_EQ(icon->GetTransform().LocalPosition().x, 1);
  icon->SetActive(false);
  icon->SetActive(true);
  // The move starts over from the original 0, not from the 1 it had reached; starting from 1 would
  // leave nothing to animate. This happens on enabling, before a frame runs.
  EXPECT_FLOAT_EQ(icon->GetTransform().LocalPosition().x, 0);
  Step(4);
  EXPECT_FLOAT_EQ(icon->GetTransform().LocalPosition().x, 0.5f);
}

TEST_F(TweenSets, ACopyOfASetAnimatesTheCopysOwnChildren) {
  LoadSceneJson(kDialogueScene);
  GameObject* original = FindPath("DialogueBox");
  GameObject* copy = world().Instantiate(*original);
  Step();
  // Called on the component directly, because the scene's Open button refers to the original box.
  copy->GetComponent<TweenSet>()->Restart("IsOpen");
  Step(4);
  // The record's reference to "text" has to point at the copy's own child; if it still pointed at
  // the original, this would stay 0 and the next check would read 2.
  EXPECT_FLOAT_EQ(copy->GetTransform().Find("Text")->LocalPosition().y, 2);
  EXPECT_FLOAT_EQ(At("DialogueBox/Text").LocalPosition().y, 0);
}

}  // namespace
