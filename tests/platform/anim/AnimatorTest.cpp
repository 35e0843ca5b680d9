// The animator on a small hand-made rig: cross-fades, transitions on conditions and exit times,
// damped floats, state behaviours across a fade, root motion handed over, events, controller swaps,
// blend trees, layers with masks, and unknown names.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/model/ModelAsset.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A clip that moves one node's x (or y) linearly from `from` to `to` over `length` seconds.
std::shared_ptr<AnimationClip> Slide(const std::string& name, const std::string& node, int axis, float from, float to,
                                     float length) {
  auto clip = std::make_shared<AnimationClip>();
  clip->SetName(name);
  ClipChannel c;
  c.target = node;
  c.property = ClipProperty::Translation;
  c.components = 3;
  c.times = {0, length};
  c.values.assign(6, 0);
  c.values[static_cast<size_t>(axis)] = from;
  c.values[3 + static_cast<size_t>(axis)] = to;
  clip->channels.push_back(c);
  clip->RecalculateLength();
  return clip;
}

// Records the order of state callbacks, as "enter A", "update B" ...
std::vector<std::string>* g_calls = nullptr;

class RecordingBehaviour : public StateMachineBehaviour {
  ENGINE_TYPE(RecordingBehaviour, StateMachineBehaviour)
 public:
  std::string label;
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { Record("enter " + s.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { Record("update " + s.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { Record("exit " + s.name); }
  static void Reflect(TypeBuilder<RecordingBehaviour>& t) { t.Field("label", &RecordingBehaviour::label); }

 private:
  void Record(const std::string& what) {
    if (g_calls && (g_calls->empty() || g_calls->back() != what)) g_calls->push_back(what);
  }
};
BC_REGISTER_STATE_BEHAVIOUR(RecordingBehaviour)

// Receives animation events through its registered operation.
class EventSink : public Behaviour {
  ENGINE_TYPE(EventSink, Behaviour)
 public:
  std::vector<std::string> heard;
  void Footstep(std::string side) { heard.push_back(side); }
  static void Reflect(TypeBuilder<EventSink>& t) { t.Operation("Footstep", &EventSink::Footstep); }
};
BC_REGISTER(EventSink)

constexpr const char* kController = R"({
  "controller": "Test",
  "parameters": [
    {"name": "Go", "type": "Bool"},
    {"name": "Speed", "type": "Float"},
    {"name": "Jump", "type": "Trigger"},
    {"name": "Mode", "type": "Int"}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "A",
     "states": [
       {"name": "A", "motion": "SlideX", "behaviours": [{"type": "RecordingBehaviour"}],
        "transitions": [
          {"to": "B", "duration": 0.5, "conditions": [{"parameter": "Go"}]},
          {"to": "C", "duration": 0, "conditions": [{"parameter": "Jump"}]}
        ]},
       {"name": "B", "motion": "SlideY", "behaviours": [{"type": "RecordingBehaviour"}],
        "transitions": [{"to": "A", "duration": 0, "hasExitTime": true, "exitTime": 0.75,
                         "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]}]},
       {"name": "C", "motion": "SlideX", "loop": false,
        "transitions": [{"to": "A", "duration": 0, "hasExitTime": true, "exitTime": 1}]},
       {"name": "Tree", "blendTree": {"type": "1D", "parameter": "Speed",
         "children": [{"motion": "SlideX", "threshold": 0}, {"motion": "SlideY", "threshold": 1}]}}
     ]}
  ]
})";

class AnimatorTest : public bctest::WorldFixture {
 protected:
  AnimatorTest() {
    calls_.clear();
    g_calls = &calls_;
    model_ = std::make_shared<ModelAsset>();
    model_->file = "test rig";
    // SlideX: body x 0 -> 1 over 1 s; SlideY: body y 0 -> 2 over 2 s. "Body" is no humanoid bone, so
    // nothing is taken out as root motion unless a test names it.
    model_->clips = {Slide("SlideX", "Body", 0, 0, 1, 1), Slide("SlideY", "Body", 1, 0, 2, 2)};
    std::vector<std::string> problems;
    controller_ = AnimatorController::FromJson(kController, "Test.controller", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    root_ = world().CreateGameObject("Character");
    hips_ = world().CreateGameObject("Body", &root_->GetTransform());
    world().CreateGameObject("Spine", &hips_->GetTransform());
    animator_ = root_->AddComponent<Animator>();
    animator_->model = model_;
    animator_->SetRuntimeAnimatorController(controller_);
    // Passes are driven by hand: a frame of the world would add one of its own.
    animator_->SetEnabled(false);
  }
  ~AnimatorTest() override { g_calls = nullptr; }

  void Pass(float dt, int count = 1) {
    for (int i = 0; i < count; ++i) animator_->Advance(dt);
  }
  Vector3 Hips() const { return hips_->GetTransform().LocalPosition(); }
  std::string Current() const { return animator_->GetCurrentAnimatorStateInfo(0).name; }

  std::vector<std::string> calls_;
  std::shared_ptr<ModelAsset> model_;
  std::shared_ptr<AnimatorController> controller_;
  GameObject* root_ = nullptr;
  GameObject* hips_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, ACrossFadeInFixedTimeBlendsByElapsedSeconds) {
  Pass(0.25f);
  EXPECT_EQ(Current(), "A");
  EXPECT_NEAR(Hips().x, 0.25f, 1e-4f);
  // Hips x keeps sliding in A, y rises in B; the pose mixes them by the fade's weight.
  animator_->CrossFadeInFixedTime("B", 0.4f);
  Pass(0.1f);
  EXPECT_TRUE(animator_->IsInTransition(0));
  EXPECT_NEAR(animator_->TransitionWeight(0), 0.25f, 1e-4f);
  EXPECT_EQ(animator_->GetNextAnimatorStateInfo(0).name, "B");
  EXPECT_NEAR(Hips().x, 0.35f * 0.75f, 1e-4f);
  EXPECT_NEAR(Hips().y, 0.1f * 0.25f, 1e-4f);
  Pass(0.1f);
  EXPECT_NEAR(animator_->TransitionWeight(0), 0.5f, 1e-4f);
  Pass(0.2f);
  EXPECT_FALSE(animator_->IsInTransition(0));
  EXPECT_EQ(Current(), "B");
  EXPECT_NEAR(Hips().x, 0, 1e-4f);
  EXPECT_NEAR(Hips().y, 0.4f, 1e-4f);  // B has run 0.4 s at 1 unit per second
}

TEST_F(AnimatorTest, TransitionsFireOnTheirConditionAndOnTheirExitTime) {
  Pass(0.1f, 3);
  EXPECT_EQ(Current(), "A") << "nothing asked for B yet";
  animator_->SetBool("Go", true);
  Pass(0.1f);
  EXPECT_TRUE(animator_->IsInTransition(0));
  Pass(0.1f, 5);
  EXPECT_EQ(Current(), "B");
  animator_->SetBool("Go", false);
  // B goes back to A only on the pass that crosses 75 % of its 2 s, and only when Mode is 2.
  animator_->SetInteger("Mode", 2);
  const float startB = animator_->GetCurrentAnimatorStateInfo(0).normalizedTime;
  int passes = 0;
  while (Current() == "B" && passes < 100) {
    Pass(0.05f);
    ++passes;
  }
  EXPECT_EQ(Current(), "A");
  EXPECT_NEAR(startB + passes * 0.05f / 2.0f, 0.75f, 0.03f);
}

TEST_F(AnimatorTest, AnExitTimeWithAFalseConditionWaitsForTheNextLoop) {
  animator_->Play("B");
  animator_->SetInteger("Mode", 1);
  Pass(0.1f, 16);  // 1.6 s: past 75 % of B's first loop
  EXPECT_EQ(Current(), "B");
  animator_->SetInteger("Mode", 2);
  Pass(0.1f, 3);
  EXPECT_EQ(Current(), "B") << "the crossing has passed";
  Pass(0.1f, 20);
  EXPECT_EQ(Current(), "A") << "the next loop's crossing fires it";
}

TEST_F(AnimatorTest, TriggersAreUsedUpByTheTransitionTheyFire) {
  animator_->SetTrigger("Jump");
  Pass(0.1f);
  EXPECT_EQ(Current(), "C");
  // C does not loop and leaves at its end; the trigger is gone, so A stays.
  Pass(0.5f, 3);
  EXPECT_EQ(Current(), "A");
  Pass(0.1f, 5);
  EXPECT_EQ(Current(), "A");
}

TEST_F(AnimatorTest, DampedFloatsApproachTheTargetWithoutOvershoot) {
  float last = 0;
  for (int i = 0; i < 6; ++i) {
    animator_->SetFloat("Speed", 1, 0.1f, 1.0f / 60);
    const float v = animator_->GetFloat("Speed");
    EXPECT_GT(v, last);
    EXPECT_LT(v, 1);
    last = v;
  }
  // After 0.1 s (one damping time) it has covered most of the way, after 1 s all of it.
  EXPECT_GT(last, 0.4f);
  EXPECT_LT(last, 0.85f);
  for (int i = 0; i < 54; ++i) animator_->SetFloat("Speed", 1, 0.1f, 1.0f / 60);
  EXPECT_NEAR(animator_->GetFloat("Speed"), 1, 0.01f);
  animator_->SetFloat("Speed", 0.25f, 0, 1.0f / 60);
  EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 0.25f) << "no damping time: set at once";
}

TEST_F(AnimatorTest, StateBehavioursSeeEnterUpdateAndExitInOrderAcrossAFade) {
  Pass(0.1f);
  animator_->CrossFadeInFixedTime("B", 0.2f);
  Pass(0.1f, 4);
  const std::vector<std::string> expected = {"enter A",  "update A", "enter B", "update A",
                                             "update B", "exit A",   "update B"};
  EXPECT_EQ(calls_, expected);
}

TEST_F(AnimatorTest, RootMotionGoesToTheHandlerAndIsNotApplied) {
  animator_->rootMotionNode = "Body";
  animator_->Rebind();
  animator_->applyRootMotion = true;
  Vector3 handed(0);
  int calls = 0;
  animator_->SetRootMotionHandler([&](Animator&, const Vector3& d, const Quaternion&) {
    handed += d;
    ++calls;
  });
  root_->GetTransform().SetPosition({5, 0, 0});
  Pass(0.1f, 5);
  EXPECT_EQ(calls, 5);
  EXPECT_NEAR(handed.x, 0.5f, 1e-4f) << "SlideX travels 1 m a second";
  EXPECT_NEAR(root_->GetTransform().Position().x, 5, 1e-5f) << "the handler took it; nothing was applied";
  EXPECT_NEAR(Hips().x, 0, 1e-4f) << "the travel left the pose";
  // Without a handler, applyRootMotion moves the object.
  animator_->SetRootMotionHandler(nullptr);
  Pass(0.1f, 2);
  EXPECT_NEAR(root_->GetTransform().Position().x, 5.2f, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassEvenWhenAFrameSkipsOverThem) {
  auto* sink = root_->AddComponent<EventSink>();
  model_->clips[0]->AddEvent({0.25f, "Footstep", "Left"});
  model_->clips[0]->AddEvent({0.75f, "Footstep", "Right"});
  std::vector<std::string> listened;
  animator_->AddEventListener([&](const AnimationEvent& e) { listened.push_back(e.stringParameter); });
  Pass(0.2f);
  EXPECT_TRUE(sink->heard.empty());
  Pass(0.7f);  // 0.2 -> 0.9: both, in order, each once
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"Left", "Right"}));
  Pass(0.2f);  // 0.9 -> 1.1: the loop wraps, neither is due
  EXPECT_EQ(sink->heard.size(), 2u);
  Pass(1.5f);  // 1.1 -> 2.6: Left, Right of the second pass and Left of the third
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"Left", "Right", "Left", "Right", "Left"}));
  EXPECT_EQ(listened, sink->heard) << "listeners hear the same events";
  model_->clips[0]->ClearEvents();
}

TEST_F(AnimatorTest, AControllerSwappedFromInsideAPassTakesOverWhenThePassEnds) {
  model_->clips[0]->AddEvent({0.25f, "Cut"});
  animator_->AddEventListener([&](const AnimationEvent&) { animator_->SetRuntimeAnimatorController(nullptr); });
  Pass(0.2f);
  Pass(0.2f);  // the event fires mid-pass; the pass still finishes on the old controller
  EXPECT_FALSE(animator_->runtimeAnimatorController());
  EXPECT_NEAR(Hips().x, 0.4f, 1e-4f);
  Pass(0.2f);
  EXPECT_NEAR(Hips().x, 0.4f, 1e-4f);
  model_->clips[0]->ClearEvents();
}

TEST_F(AnimatorTest, AControllerSwappedToNoneAndBackStopsAndRestarts) {
  Pass(0.3f);
  EXPECT_NEAR(Hips().x, 0.3f, 1e-4f);
  animator_->SetRuntimeAnimatorController(nullptr);
  Pass(0.3f, 3);
  EXPECT_FALSE(animator_->runtimeAnimatorController());
  EXPECT_NEAR(Hips().x, 0.3f, 1e-4f) << "with no controller the pose is left alone";
  hips_->GetTransform().SetLocalPosition({7, 0, 0});
  Pass(0.1f);
  EXPECT_NEAR(Hips().x, 7, 1e-4f) << "someone else (a cut-scene) may move the body meanwhile";
  animator_->SetBool("Go", true);  // no parameters now: logged, ignored
  animator_->SetRuntimeAnimatorController(controller_);
  EXPECT_FALSE(animator_->GetBool("Go")) << "parameters start from their defaults";
  Pass(0.1f);
  EXPECT_EQ(Current(), "A");
  EXPECT_NEAR(Hips().x, 0.1f, 1e-4f) << "playback restarted in the default state";
}

TEST_F(AnimatorTest, UnknownStatesAndParametersLogOnceAndChangeNothing) {
  Pass(0.1f);
  animator_->CrossFadeInFixedTime("Nowhere", 0.1f);
  animator_->CrossFadeInFixedTime("Nowhere", 0.1f);
  animator_->SetFloat("Missing", 3);
  animator_->SetFloat("Missing", 4);
  animator_->SetBool("Speed", true);  // a float, not a bool
  Pass(0.1f);
  EXPECT_EQ(Current(), "A");
  EXPECT_FALSE(animator_->IsInTransition(0));
  EXPECT_EQ(LogCount("no state \"Nowhere\""), 1);
  EXPECT_EQ(LogCount("no parameter \"Missing\""), 1);
  EXPECT_EQ(LogCount("no parameter \"Speed\""), 1);
}

TEST_F(AnimatorTest, ABlendTreeMixesItsChildrenByTheParameter) {
  animator_->Play("Tree");
  animator_->SetFloat("Speed", 0.25f);
  Pass(0.0f);
  // Children of 1 s and 2 s at weights 0.75 / 0.25: one loop lasts 1.25 s.
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).length, 1.25f, 1e-4f);
  Pass(0.625f);  // half a loop
  EXPECT_NEAR(Hips().x, 0.75f * 0.5f, 1e-4f);
  EXPECT_NEAR(Hips().y, 0.25f * 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, UpperLayersOverrideOnlyWhereTheirMaskReaches) {
  std::vector<std::string> problems;
  auto layered = AnimatorController::FromJson(R"({"layers": [
      {"name": "Base", "states": [{"name": "X", "motion": "SlideX"}]},
      {"name": "Upper", "weight": 0.5, "mask": ["Spine"], "states": [{"name": "Y", "motion": "SpineY"}]}]})",
                                              "layered", problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  model_->clips.push_back(Slide("SpineY", "Spine", 1, 0, 4, 1));
  animator_->SetRuntimeAnimatorController(layered);
  Pass(0.5f);
  Transform* spine = hips_->GetTransform().Find("Spine");
  EXPECT_NEAR(spine->LocalPosition().y, 1.0f, 1e-4f) << "half of the upper layer's 2";
  EXPECT_NEAR(Hips().x, 0.5f, 1e-4f) << "the hips are outside the mask";
}

TEST_F(AnimatorTest, TheSystemDrivesEnabledAnimatorsWithTheirClock) {
  animator_->SetEnabled(true);
  Time::SetTimeScale(0.5f);
  Step(30);  // 0.5 s of frames at half speed
  EXPECT_NEAR(Hips().x, 0.25f, 1e-3f);
  animator_->updateMode = AnimatorUpdateMode::UnscaledTime;
  Step(6);
  EXPECT_NEAR(Hips().x, 0.35f, 1e-3f);
  Time::SetTimeScale(1);
  // Physics mode: one pass per fixed step (0.02 s), whatever the frame time.
  animator_->updateMode = AnimatorUpdateMode::AnimatePhysics;
  SetFrameTime(0.05f);
  Step(2);  // 0.1 s: five fixed steps
  EXPECT_NEAR(Hips().x, 0.45f, 1e-3f);
  animator_->SetEnabled(false);
  Step(6);
  EXPECT_NEAR(Hips().x, 0.45f, 1e-3f) << "a disabled animator holds its pose";
}

}  // namespace
