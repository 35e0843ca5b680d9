// Cut-scenes: the hand-over of HUD, camera and characters, skipping with its confirmation, and
// the end event.
#include "core/TimelineManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdDecisionLog.h"
#include "core/TimelineController.h"
#include "core/TimelineEvents.h"
#include "core/TimelineHandler.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"
#include "shell/PrefKeys.h"
#include "support/UiInput.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// SKIPPABLE is a bare word that Load swaps for true or false, so the text is not valid JSON until
// then. Cut, its Events child and CutCameras start inactive, which lets a test see playback switch
// them on. Owner carries a body to hand over and Loner has none, so both kinds of handler take
// part in one cut-scene.
constexpr const char* kScene = R"({"scene": "Cut", "objects": [
  {"name": "GM", "components": [{"type": "GameManager"}]},
  {"name": "HUD", "components": [{"type": "UIManager"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": "skip", "name": "Skip", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"id": "panel", "name": "Panel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"id": "yes", "name": "Yes", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"id": "no", "name": "No", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]},
  {"name": "Timelines", "components": [{"type": "TimelineManager", "SkipButton": {"ref": "skip"},
    "PanelForSkip": {"ref": "panel"}, "yesButton": {"ref": "yes"}, "NoBtn": {"ref": "no"}}]},
  {"id": "owner", "name": "Owner", "components": [{"type": "TimelineHandler", "m_Character": {"ref": "body"}}],
   "children": [{"id": "body", "name": "Body"}]},
  {"id": "loner", "name": "Loner", "components": [{"type": "TimelineHandler"}]},
  {"id": "cams", "name": "CutCameras", "active": false},
  {"id": "cut", "name": "Cut", "active": false, "components": [
     {"type": "PlayableDirector", "timeline": "TestCut", "bindings": [{"streamName": "Events", "target": {"ref": "events"}}]},
     {"type": "TimelineController"}],
   "children": [{"id": "events", "name": "Events", "active": false, "components": [{"type": "TimelineEvents",
     "SkipAble": SKIPPABLE, "Cameras": {"ref": "cams"}, "OtherCharacters": [{"ref": "owner"}, {"ref": "loner"}]}]}]}
]})";

class TimelineManagerTest : public bctest::WorldFixture {
 protected:
  // The asset goes into the database before the scene loads, because the director names its
  // timeline only by the string TestCut. The Events clip stops at 29.95 s of 30, so a jump to 29.9
  // still lands inside it and leaves the end event yet to come.
  void Load(bool skippable) {
    std::string error;
    auto asset = TimelineAsset::FromJson(R"({"duration": 30, "tracks": [
      {"type": "Activation", "stream": "Events", "clips": [{"start": 0, "end": 29.95}]}]})", &error);
    AssetDatabase::Add("TestCut", asset);
    std::string scene = kScene;
    // The 9 is the length of SKIPPABLE. If the word left the scene text, find would return npos
    // and replace would throw std::out_of_range.
    scene.replace(scene.find("SKIPPABLE"), 9, skippable ? "true" : "false");
    LoadSceneJson(scene, true, "Cut");
    Step();
    manager = TimelineManager::Instance();
    cut = FindPath("Cut");
    director = cut->GetComponent<PlayableDirector>();
    events = FindPath("Cut/Events")->GetComponent<TimelineEvents>();
    events->OnTimelineEnd.AddListener([this] { ++ends; });
    events->OnTimelineStart.AddListener([this] { ++starts; });
    // The log is reached through static calls and outlives a single test, so it is emptied last
    // and AdAsked sees only what the test itself causes.
    AdDecisionLog::Clear();
  }
  // The controller gets its director by hand before Play, and one frame is stepped so that the
  // checks that follow see the cut-scene already running.
  void Play() {
    auto* c = cut->GetComponent<TimelineController>();
    c->playableDirector = director;
    c->Play();
    Step();
  }
  Button* Find(const std::string& path) { return FindPath(path)->GetComponent<Button>(); }
  // Matches the word rewarded anywhere in a recent entry, so it tells that such an ad came up for
  // a decision, not that one was shown. An empty log gives false.
  bool AdAsked() const {
    const auto& r = AdDecisionLog::Recent();
    return std::any_of(r.begin(), r.end(), [](const std::string& s) { return s.find("rewarded") != std::string::npos; });
  }
  TimelineManager* manager = nullptr;
  GameObject* cut = nullptr;
  PlayableDirector* director = nullptr;
  TimelineEvents* events = nullptr;
  int starts = 0, ends = 0;
};

TEST_F(TimelineManagerTest, PlayingHandsHudCameraAndCharactersOverAndTheEndHandsThemBack) {
  Load(true);
  EXPECT_FALSE(FindPath("Canvas/Skip")->ActiveSelf()) << "hidden until a cut-scene plays";
  GameObject* body = FindPath("Owner/Body");
  Play();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(manager->IsTimelinePlaying);
  EXPECT_TRUE(FindPath("CutCameras")->ActiveSelf());
  EXPECT_TRUE(UIManager::Instance()->isFocus);
  EXPECT_TRUE(FindPath("Canvas/Skip")->ActiveSelf());
  EXPECT_EQ(body->GetTransform().Parent(), nullptr) << "the body is the timeline's now";
  body->GetTransform().SetPosition({3, 0, 5});
  Step();
  EXPECT_NEAR(FindPath("Owner")->GetTransform().Position().x, 3.0f, 1e-5) << "the root travels with the body";

  // 30.5 s runs past both the clip's end at 29.95 and the timeline's at 30, so a second end event
  // from either would show up in the count.
  StepSeconds(30.5);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(manager->IsTimelinePlaying);
  EXPECT_FALSE(FindPath("CutCameras")->ActiveSelf());
  EXPECT_FALSE(FindPath("Canvas/Skip")->ActiveSelf());
  EXPECT_TRUE(UIManager::Instance()->isFocus) << "FocusEnding leaves the HUD faded for the level to release";
  EXPECT_EQ(body->GetTransform().Parent(), &FindPath("Owner")->GetTransform());
  Step();
  EXPECT_NEAR(glm::length(body->GetTransform().LocalPosition()), 0.0f, 1e-5);
  EXPECT_FALSE(AdAsked());
}

TEST_F(TimelineManagerTest, SkipOpensAConfirmationThatCancelsWithoutAnAdOrConfirmsWithOne) {
  Load(true);
  Play();
  StepSeconds(5.0);
  const double at = director->time();
  Find("Canvas/Skip")->onClick.Invoke();
  EXPECT_TRUE(FindPath("Canvas/Panel")->ActiveSelf());
  EXPECT_EQ(director->state(), PlayState::Paused);
  // A second passes with the director paused, so any time leaking through would break the 1e-9
  // comparison with the moment of the skip.
  StepSeconds(1.0);
  Find("Canvas/Panel/No")->onClick.Invoke();
  EXPECT_FALSE(FindPath("Canvas/Panel")->ActiveSelf());
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_NEAR(director->time(), at, 1e-9) << "cancelled where it was";
  EXPECT_FALSE(AdAsked());
  // A cancel has to take the confirm listener away too; one left behind would join the one added
  // by the next skip and confirm twice.
  EXPECT_EQ(Find("Canvas/Panel/Yes")->onClick.RuntimeCount(), 0);

  Find("Canvas/Skip")->onClick.Invoke();
  Find("Canvas/Panel/Yes")->onClick.Invoke();
  EXPECT_TRUE(AdAsked());
  // The jump goes to 0.1 s before the end, 30 - 0.1 = 29.9, not to the end itself. The Events clip
  // then has 0.05 s left, so ends is still 0 here and the half second below lets the clip run out
  // on its own.
  EXPECT_NEAR(director->time(), 29.9, 1e-5);
  EXPECT_FALSE(FindPath("Canvas/Panel")->ActiveSelf());
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_EQ(ends, 0);
  StepSeconds(0.5);
  EXPECT_EQ(ends, 1) << "ends the normal way, once";
  StepSeconds(1.0);
  EXPECT_EQ(ends, 1);
}

TEST_F(TimelineManagerTest, AnUnskippableCutSceneNeverShowsTheButtonAndSkipWithoutOneDoesNothing) {
  Load(false);
  // No cut-scene has played yet, so this call has nothing to skip and must not ask for an ad.
  manager->SkipCutscene();
  EXPECT_FALSE(AdAsked());
  Play();
  EXPECT_FALSE(FindPath("Canvas/Skip")->ActiveSelf());
  EXPECT_TRUE(FindPath("Loner")->GetComponent<TimelineHandler>()->isInit) << "a handler without a body still hands over";
  // The first test leaves this flag alone and ends with the HUD still faded; clearing it before
  // the end is what brings the HUD back.
  events->FocusEnding = false;
  StepSeconds(30.5);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(UIManager::Instance()->isFocus) << "without FocusEnding the HUD comes back by itself";
}

// The shipped pizza day on a first play: its opening cut-scene has the screen to itself (the
// controls card steps aside), and the player skips it with the HUD's button.
TEST_F(TimelineManagerTest, ThePizzaOrderCutSceneClearsTheControlsCardAndSkipsThroughTheHudButton) {
  // Both values are written before the scene loads so that the day starts as a first play.
  PrefKeys::Write(PrefKeys::UnlockLevel, 0);
  PrefKeys::Write(PrefKeys::Activity, 1);
  LoadScene("GamePlay");
  GameObject* card = FindPath("HUD Canvas/ControlsCard");
  GameObject* skip = FindPath("HUD Canvas/SkipCutscene");
  GameObject* panel = FindPath("HUD Canvas/SkipPanel");
  ASSERT_TRUE(card && skip && panel);
  const auto playing = [] { return TimelineManager::Instance() && TimelineManager::Instance()->IsTimelinePlaying; };
  // Waits up to 600 frames, ten seconds at 60 a second, since the order does not start at once;
  // the lambda also copes with there being no manager.
  for (int i = 0; i < 600 && !playing(); ++i) Step();
  ASSERT_TRUE(playing()) << "the day opens with the order";
  StepSeconds(3.0);  // it begins behind the day's black start: wait for the screen to clear
  TimelineManager* m = TimelineManager::Instance();
  PlayableDirector* cutScene = m->playableDirector.Get();
  ASSERT_NE(cutScene, nullptr);
  EXPECT_TRUE(card->ActiveInHierarchy());
  // The card stays active and is only made transparent, so the check needs the group alpha in
  // effect on it as well as ActiveInHierarchy.
  EXPECT_EQ(PanelGroup::EffectOn(*card).alpha, 0.0f) << "the card is out of the cut-scene's way";
  ASSERT_TRUE(skip->ActiveInHierarchy());
  AdDecisionLog::Clear();

  bctest::Click(*this, *skip);
  ASSERT_TRUE(panel->ActiveInHierarchy());
  EXPECT_EQ(cutScene->state(), PlayState::Paused);
  const double at = cutScene->time();
  bctest::Click(*this, *FindPath("HUD Canvas/SkipPanel/Window/No"));
  EXPECT_FALSE(panel->ActiveInHierarchy());
  EXPECT_EQ(cutScene->state(), PlayState::Playing);
  EXPECT_LT(cutScene->time(), at + 0.2) << "kept watching from where it was";
  EXPECT_FALSE(AdAsked());

  bctest::Click(*this, *skip);
  bctest::Click(*this, *FindPath("HUD Canvas/SkipPanel/Window/Yes"));
  EXPECT_TRUE(AdAsked());
  StepSeconds(0.5);
  EXPECT_FALSE(m->IsTimelinePlaying);
  EXPECT_FALSE(skip->ActiveInHierarchy());
  EXPECT_FALSE(panel->ActiveInHierarchy());
  EXPECT_EQ(UIManager::Instance()->HintText->text, " A Customer Wants A Pizza: Make It Step By Step ")
      << "the end event ran, as at the cut-scene's own end";
  EXPECT_FALSE(UIManager::Instance()->isFocus);
  EXPECT_EQ(PanelGroup::EffectOn(*card).alpha, 1.0f) << "the card comes back with time left to show";
}

}  // namespace
