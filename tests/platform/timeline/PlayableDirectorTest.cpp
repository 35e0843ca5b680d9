// The timeline director: clip timing at any frame rate, markers firing once, pause and resume, wrap
// modes, skipping by SetTime, the camera override, what is handed back at the end, and file faults.
#include "platform/timeline/PlayableDirector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/files/AssetRoot.h"
#include "platform/ui/Text.h"
#include "../camera/CameraFixture.h"

using namespace engine;

namespace {

// Switches an object off when its own object goes off.
class SwitchOffOnDisable : public Behaviour {
  ENGINE_TYPE(SwitchOffOnDisable, Behaviour)
 public:
  // Not owned. Whoever sets it must keep the object alive for as long as this component can be
  // disabled.
  GameObject* target = nullptr;
  void OnDisable() override {
    // Going off as part of being destroyed is left out, so tearing down the world does not switch
    // the target.
    if (target && !GetGameObject().IsBeingDestroyed()) target->SetActive(false);
  }
  static void Reflect(TypeBuilder<SwitchOffOnDisable>&) {}
};

// Tests build a director from JSON text, bind its streams and add signals, and only then call
// Play. Time moves in one of two ways: in Manual mode by the exact steps passed to Tick, otherwise
// by stepping the world's frames.
class PlayableDirectorTest : public bctest::CameraFixture {
 protected:
  PlayableDirector* MakeDirector(const std::string& json) {
    std::string error;
    auto asset = TimelineAsset::FromJson(json, &error);
    // Both must hold: an asset came back and no error text was written. The director is returned
    // unstarted, so bindings can still be added.
    EXPECT_TRUE(asset && error.empty()) << error;
    GameObject* g = world().CreateGameObject("Director");
    auto* d = g->AddComponent<PlayableDirector>();
    d->timeline = asset;
    return d;
  }
  // A signal of the director counting how often it fired, and when.
  std::vector<double>& Count(PlayableDirector& d, const std::string& name) {
    // References into a std::map stay valid when other names are added, so the listener may keep
    // one. Clearing the map ends that: a director from an earlier pass must not fire again
    // afterwards.
    auto& times = fired[name];
    d.signals.push_back({name, {}});
    d.signals.back().onSignal.AddListener([&times, &d] { times.push_back(d.time()); });
    return times;
  }
  std::map<std::string, std::vector<double>> fired;
};

// The clip covers seconds 1 to 2, and the markers sit on the first moment, between frames or on
// one depending on the rate, and on the very last moment.
const char* kActivation = R"({"duration": 3, "tracks": [
  {"type": "Activation", "stream": "Prop", "clips": [{"start": 1, "end": 2}]},
  {"type": "Signal", "markers": [{"time": 0, "signal": "Begin"}, {"time": 1.5, "signal": "Mid"},
                                 {"time": 3, "signal": "End"}]}]})";

TEST_F(PlayableDirectorTest, ClipsLiveExactlyOnTheFramesInsideThemAndMarkersFireOnceAtAnyFrameRate) {
  for (float fps : {24.0f, 60.0f, 144.0f, 7.0f}) {
    SCOPED_TRACE(fps);
    fired.clear();
    PlayableDirector* d = MakeDirector(kActivation);
    // The loop passes its own step to Tick, so the result does not depend on the world's frame
    // length.
    d->timeUpdateMode = DirectorUpdateMode::Manual;
    GameObject* prop = world().CreateGameObject("Prop");
    d->SetGenericBinding("Prop", prop);
    auto& begin = Count(*d, "Begin");
    auto& mid = Count(*d, "Mid");
    auto& end = Count(*d, "End");
    int stops = 0;
    d->stopped.AddListener([&stops] { ++stops; });
    d->Play();
    // No Tick has run yet: Play itself already applies the state at time 0.
    EXPECT_FALSE(prop->ActiveSelf()) << "inactive before its clip";
    const double dt = 1.0 / fps;
    while (d->state() == PlayState::Playing) {
      d->Tick(dt);
      // The Tick that reaches the end also rewinds the time to 0, so there is no clip time left to
      // compare.
      if (d->state() != PlayState::Playing) break;
      const double t = d->time();
      // The start belongs to the clip and the end does not: on at exactly 1, off at exactly 2.
      EXPECT_EQ(prop->ActiveSelf(), t >= 1 && t < 2) << "at " << t;
    }
    EXPECT_EQ(begin.size(), 1u);
    ASSERT_EQ(mid.size(), 1u);
    EXPECT_GE(mid[0], 1.5);
    // The marker fires on the first frame at or after it, less than one step late. At 7 frames per
    // second the steps fall on about 1.429 and 1.571, so it fires at 1.571. The tiny extra allows
    // for rounding.
    EXPECT_LT(mid[0], 1.5 + dt + 1e-9);
    EXPECT_EQ(end.size(), 1u) << "a marker on the last frame still fires";
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(prop->ActiveSelf());
    EXPECT_EQ(d->time(), 0.0) << "stopping rewinds";
  }
}

TEST_F(PlayableDirectorTest, PauseHoldsTimeAndResumeCarriesOnWithoutRefiring) {
  PlayableDirector* d = MakeDirector(kActivation);
  auto& mid = Count(*d, "Mid");
  auto& begin = Count(*d, "Begin");
  d->Play();
  StepSeconds(1.0);
  d->Pause();
  const double at = d->time();
  // Two more seconds would have carried a running director past the marker at 1.5.
  StepSeconds(2.0);
  EXPECT_EQ(d->time(), at);
  EXPECT_EQ(d->state(), PlayState::Paused);
  EXPECT_TRUE(mid.empty());
  d->Resume();
  // Leads from about 1 to about 2 seconds, over Mid once. Begin lies behind and must stay at one.
  StepSeconds(1.0);
  EXPECT_NEAR(d->time(), at + 1.0, 0.02);
  EXPECT_EQ(mid.size(), 1u);
  EXPECT_EQ(begin.size(), 1u);
  d->Stop();
  d->Resume();
  EXPECT_EQ(d->state(), PlayState::Stopped) << "resume does not restart a stopped director";
}

TEST_F(PlayableDirectorTest, WrapModesAtTheEnd) {
  struct Case {
    DirectorWrapMode mode;
    PlayState after;
    size_t ends;
  };
  // None stops at 3 seconds and the remaining ticks change nothing. Hold stays at 3, still
  // playing, without firing End again. Loop passes the end at 3 and 6 and begins at 0, 3 and 6,
  // hence two Ends and three Begins, and stands at 7 - 6 = 1.
  for (const Case& c : {Case{DirectorWrapMode::None, PlayState::Stopped, 1},
                        Case{DirectorWrapMode::Hold, PlayState::Playing, 1},
                        Case{DirectorWrapMode::Loop, PlayState::Playing, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    fired.clear();
    PlayableDirector* d = MakeDirector(kActivation);
    d->extrapolationMode = c.mode;
    d->timeUpdateMode = DirectorUpdateMode::Manual;
    auto& end = Count(*d, "End");
    auto& begin = Count(*d, "Begin");
    d->Play();
    for (int i = 0; i < 70; ++i) d->Tick(0.1);  // 7 s: two passes and a bit
    EXPECT_EQ(d->state(), c.after);
    EXPECT_EQ(end.size(), c.ends);
    EXPECT_EQ(begin.size(), c.mode == DirectorWrapMode::Loop ? 3u : 1u);
    if (c.mode == DirectorWrapMode::Hold) {
      EXPECT_EQ(d->time(), 3.0);
    }
    if (c.mode == DirectorWrapMode::Loop) {
      EXPECT_NEAR(d->time(), 1.0, 1e-6);
    }
  }
}

TEST_F(PlayableDirectorTest, SetTimeSkipsTheMarkersJumpedOverButPlaysTheRest) {
  // After the jump to 29.9 the clip's end at 29.95 and the marker at 29.99 are still ahead, while
  // the marker at 10 is skipped.
  PlayableDirector* d = MakeDirector(R"({"duration": 30, "tracks": [
    {"type": "Activation", "stream": "Events", "clips": [{"start": 0, "end": 29.95}]},
    {"type": "Signal", "markers": [{"time": 10, "signal": "Mid"}, {"time": 29.99, "signal": "End"}]}]})");
  GameObject* events = world().CreateGameObject("Events");
  d->SetGenericBinding("Events", events);
  auto& mid = Count(*d, "Mid");
  auto& end = Count(*d, "End");
  d->Play();
  StepSeconds(5.0);
  EXPECT_TRUE(events->ActiveSelf());
  d->SetTime(static_cast<float>(d->duration() - 0.1));
  // SetTime takes a float, so the time is compared with a small tolerance.
  EXPECT_NEAR(d->time(), 29.9, 1e-5);
  // Half a second runs past the end at 30, so the director also stops by itself.
  StepSeconds(0.5);
  EXPECT_TRUE(mid.empty());
  EXPECT_EQ(end.size(), 1u);
  EXPECT_FALSE(events->ActiveSelf());
  EXPECT_EQ(d->state(), PlayState::Stopped);
}

TEST_F(PlayableDirectorTest, CameraShotsOverrideTheBrainAndHandItBackWithItsBlend) {
  // The three cameras stand at x 0, 10 and 20, so the view's x alone tells which shot is live or
  // how far a blend has come.
  Shot("Gameplay", 10, {0, 0, 0});
  VirtualCamera* a = Shot("ShotA", 0, {10, 0, 0});
  VirtualCamera* b = Shot("ShotB", 0, {20, 0, 0});
  // The timeline's own blend applies between A and B; this one is used when the brain gets the
  // view back.
  brain->defaultBlend.style = BlendStyle::Linear;
  brain->defaultBlend.time = 1;
  Step(2);
  PlayableDirector* d = MakeDirector(R"({"duration": 4, "tracks": [{"type": "Camera", "stream": "Camera",
    "clips": [{"start": 0, "end": 2, "camera": "A"}, {"start": 2, "end": 3, "camera": "B", "blend": 1}]}]})");
  ASSERT_EQ(d->Outputs(TimelineTrackType::Camera), std::vector<std::string>{"Camera"});
  d->SetGenericBinding("Camera", brain);
  d->SetGenericBinding("A", a);
  d->SetGenericBinding("B", b);
  d->Play();
  Step(1);
  EXPECT_TRUE(brain->HasOverride());
  EXPECT_NEAR(ViewPosition().x, 10, 1e-4) << "a shot without blend cuts";
  // One frame has already passed, so this arrives at 2.5 seconds: B began at 2 with a blend of 1
  // second, and half way from 10 to 20 is 15.
  StepSeconds(2.5 - kFrame);
  EXPECT_NEAR(ViewPosition().x, 15, 0.5) << "half way through blending from A to B (eased)";
  StepSeconds(0.75);
  EXPECT_FALSE(brain->HasOverride()) << "no shot after 3 s";
  // At 3.25 seconds a quarter of the return from 20 to 0 has passed, which puts the view near 15;
  // a cut would already show 0.
  EXPECT_GT(ViewPosition().x, 1.0f) << "blends back, does not cut";
  StepSeconds(1.5);
  EXPECT_NEAR(ViewPosition().x, 0, 1e-4);
}

TEST_F(PlayableDirectorTest, SwitchedOffByItsOwnTrackItKeepsTheCameraHandedBack) {
  Shot("Gameplay", 10, {0, 0, 0});
  VirtualCamera* a = Shot("ShotA", 0, {10, 0, 0});
  Step(2);
  // The shot runs to the end; the events child goes off a little before, and its listener switches
  // the director off, as a cut-scene's end does.
  PlayableDirector* d = MakeDirector(R"({"duration": 3, "tracks": [
    {"type": "Activation", "stream": "Events", "clips": [{"start": 0, "end": 2.9}]},
    {"type": "Camera", "stream": "Camera", "clips": [{"start": 0, "end": 3, "camera": "A"}]}]})");
  GameObject* events = world().CreateGameObject("Events", &d->GetTransform());
  auto* off = events->AddComponent<SwitchOffOnDisable>();
  // Closes the circle: the track switches the child off, and the child's listener switches off the
  // director that is running the track.
  off->target = &d->GetGameObject();
  d->SetGenericBinding("Events", events);
  d->SetGenericBinding("Camera", brain);
  d->SetGenericBinding("A", a);
  d->Play();
  StepSeconds(1);
  EXPECT_TRUE(brain->HasOverride());
  StepSeconds(2.5);
  EXPECT_FALSE(d->GetGameObject().ActiveSelf());
  EXPECT_FALSE(brain->HasOverride()) << "the shot still live at the switch-off must not take the view again";
}

TEST_F(PlayableDirectorTest, TimeScaleTextsAndActivationAreHandedBackWhenStopped) {
  PlayableDirector* d = MakeDirector(R"({"duration": 5, "tracks": [
    {"type": "TimeDilation", "clips": [{"start": 0, "end": 4, "value": 0.5}]},
    {"type": "TextSwitch", "stream": "Label", "clips": [{"start": 0, "end": 4, "text": "Later that day"}]},
    {"type": "NodeTween", "stream": "Box", "clips": [{"start": 0, "end": 2, "ease": "Linear",
      "from": {"position": [0, 0, 0]}, "to": {"position": [4, 0, 0]}}]},
    {"type": "Activation", "stream": "Box", "postPlayback": "Revert", "clips": [{"start": 0, "end": 5}]}]})");
  d->timeUpdateMode = DirectorUpdateMode::Manual;
  GameObject* label = world().CreateGameObject("Label");
  auto* text = label->AddComponent<Text>();
  text->text = "Open";
  GameObject* box = world().CreateGameObject("Box");
  // Starts inactive so that the Revert at the end has a state to restore that differs from the
  // clip's.
  box->SetActive(false);
  d->SetGenericBinding("Label", text);
  d->SetGenericBinding("Box", box);
  d->Play();
  d->Tick(1.0);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
  EXPECT_EQ(text->text, "Later that day");
  EXPECT_TRUE(box->ActiveSelf());
  // Half way through the two-second clip, so half of the 4 units.
  EXPECT_NEAR(box->GetTransform().Position().x, 2.0f, 1e-4);
  // Now at 3 seconds: the tween is over, but the time and text clips run to 4, so Stop has to hand
  // back values that are still in use.
  d->Tick(2.0);
  EXPECT_NEAR(box->GetTransform().Position().x, 4.0f, 1e-4) << "holds the end pose after the clip";
  d->Stop();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(text->text, "Open");
  EXPECT_FALSE(box->ActiveSelf()) << "reverted";
}

TEST_F(PlayableDirectorTest, FaultyFilesAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Each case breaks one rule, and only part of the message is compared. The last one shows that
  // an Activation track needs a stream, while the Signal track in kActivation loads without one.
  for (const Case& c : {Case{"[1]", "not a JSON object"},
                        Case{R"({"duration": 1, "tracks": [{"type": "Wobble", "stream": "X"}]})", "unknown type \"Wobble\""},
                        Case{R"({"duration": 1, "tracks": [{"type": "Activation", "stream": "X",
                                 "clips": [{"start": 2, "end": 1}]}]})", "ends before it starts"},
                        Case{R"({"duration": 1, "tracks": [{"type": "Activation", "clips": []}]})", "no \"stream\""}}) {
    std::string error;
    TimelineAsset::FromJson(c.json, &error);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // From a file: a faulty one does not load at all.
  const auto root = std::filesystem::path(dataDir()) / "assets";
  std::filesystem::create_directories(root / "timelines");
  std::ofstream(root / "timelines" / "Bad.timeline") << R"({"duration": 1, "tracks": [{"type": "Nope"}]})";
  std::ofstream(root / "timelines" / "Good.timeline") << kActivation;
  AssetRoot::Set(root);
  std::string error;
  EXPECT_EQ(AssetDatabase::Load<TimelineAsset>("Bad", &error), nullptr);
  // The message must name the file, since the caller only gave "Bad".
  EXPECT_NE(error.find("Bad.timeline"), std::string::npos) << error;
  auto good = AssetDatabase::Load<TimelineAsset>("Good", &error);
  ASSERT_NE(good, nullptr) << error;
  EXPECT_EQ(good->tracks.size(), 2u);
  // The root is shared state outside this test's objects, so it is cleared for the tests that
  // follow.
  AssetRoot::Set({});
}

}  // namespace

// The anonymous namespace is closed for this line and opened again after it; the class is still
// visible here because it is in the same file.
BC_REGISTER(SwitchOffOnDisable)

namespace {

TEST_F(PlayableDirectorTest, SceneDataBindsStreamsAndSignalsAndPlaysOnAwake) {
  std::string error;
  // Registered by name before the scene is loaded, because the scene data refers to the timeline
  // only as "SceneCut".
  AssetDatabase::Add("SceneCut", TimelineAsset::FromJson(R"({"duration": 2, "tracks": [
    {"type": "Activation", "stream": "Sign", "clips": [{"start": 0.5, "end": 1.5}]},
    {"type": "Signal", "markers": [{"time": 1, "signal": "Ding"}]}]})", &error));
  ASSERT_TRUE(error.empty()) << error;
  // Sign and Bell start inactive, so finding them active later can only come from the track and
  // from the signal's operation.
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"id": "sign", "name": "Sign", "active": false},
    {"id": "bell", "name": "Bell", "active": false},
    {"name": "Director", "components": [{"type": "PlayableDirector", "timeline": "SceneCut", "playOnAwake": true,
      "extrapolationMode": "Hold", "bindings": [{"streamName": "Sign", "target": {"ref": "sign"}}],
      "signals": [{"name": "Ding", "onSignal": [{"target": {"ref": "bell"}, "operation": "SetActive", "argument": true}]}]}]}
  ]})");
  auto* d = FindPath("Director")->GetComponent<PlayableDirector>();
  // Nobody called Play: the playOnAwake field in the data started it.
  ASSERT_EQ(d->state(), PlayState::Playing);
  // At 0.75 the sign's clip from 0.5 to 1.5 is live and the marker at 1 is still ahead; the next
  // step reaches 1.25 and passes it.
  StepSeconds(0.75);
  EXPECT_TRUE(FindPath("Sign")->ActiveSelf());
  EXPECT_FALSE(FindPath("Bell")->ActiveSelf());
  StepSeconds(0.5);
  EXPECT_TRUE(FindPath("Bell")->ActiveSelf());
  // Now 2.25 seconds have passed, beyond the duration of 2, so the time must have been held at
  // exactly 2.
  StepSeconds(1.0);
  EXPECT_FALSE(FindPath("Sign")->ActiveSelf());
  EXPECT_EQ(d->state(), PlayState::Playing) << "held on the last frame";
  EXPECT_EQ(d->time(), 2.0);
}

}  // namespace
