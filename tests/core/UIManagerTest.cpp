// The HUD: focus fading, tips, the day message, the level outcome and pause.
#include <gtest/gtest.h>

#include "core/Activity.h"
#include "core/EventTriggers.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A small HUD: the manager, a controls group, hint, day message, tip template, outcome panels.
constexpr const char* kHud = R"({"scene": "Hud", "objects": [
  {"name": "GM", "components": [{"type": "GameManager"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": "controls", "name": "Controls", "components": [{"type": "RectTransform"}, {"type": "PanelGroup"}]},
    {"id": "day", "name": "Day", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"id": "dayText", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"id": "tipParent", "name": "Tips", "components": [{"type": "RectTransform"}]},
    {"id": "tip", "name": "Tip", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "complete", "name": "Complete", "active": false, "components": [{"type": "RectTransform"}]},
    {"id": "reward", "name": "Reward", "active": false, "components": [{"type": "RectTransform"}]},
    {"id": "rewardText", "name": "RewardText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "pause", "name": "Pause", "active": false, "components": [{"type": "RectTransform"}]}
  ]},
  {"name": "HUD", "components": [{"type": "UIManager",
    "ControlsGroup": {"ref": "controls"}, "DisplayDay": {"ref": "day"}, "DayText": {"ref": "dayText"},
    "Position_Parent": {"ref": "tipParent"}, "DisplayHelperText": {"ref": "tip"},
    "MissionCompletePanel": {"ref": "complete"}, "RewardPanel": {"ref": "reward"},
    "MissionRewardTxt": {"ref": "rewardText"}, "PausePanel": {"ref": "pause"}}]}
]})";

class HudTest : public bctest::WorldFixture {
 protected:
  // One frame runs before the pointers are taken, and that frame already moves the fade, which the
  // first test counts on.
  HudTest() {
    LoadSceneJson(kHud, true, "Hud");
    Step();
    ui = UIManager::Instance();
    controls = FindPath("Canvas/Controls")->GetComponent<PanelGroup>();
  }
  UIManager* ui = nullptr;
  PanelGroup* controls = nullptr;
};

TEST_F(HudTest, FocusTakesTouchesAtOnceAndFadesInATenthOfASecond) {
  // Init hid the controls; the one frame since then faded them in by one step of 10 per second.
  EXPECT_NEAR(controls->alpha, 10.0f * FrameTime(), 1e-5f);
  // At 10 per second the fade needs 0.1 s, so 0.2 s is enough to reach full alpha from any value.
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(controls->alpha, 1.0f);
  ui->Focus(true);
  EXPECT_FALSE(controls->blocksRaycasts);
  EXPECT_FALSE(controls->interactable);
  // Half of the fade's 0.1 s: alpha is about 1 - 10 * 0.05 = 0.5. The further 0.06 s makes 0.11 s
  // in all, just past the end, where alpha is held at 0.
  StepSeconds(0.05);
  EXPECT_GT(controls->alpha, 0.0f);
  EXPECT_LT(controls->alpha, 1.0f);
  StepSeconds(0.06);
  EXPECT_FLOAT_EQ(controls->alpha, 0.0f);
  ui->Focus(false);
  EXPECT_TRUE(controls->blocksRaycasts);
  StepSeconds(0.11);
  EXPECT_FLOAT_EQ(controls->alpha, 1.0f);
}

TEST_F(HudTest, MissionCompleteFreezesTheGameShowsTheCashAndKeepsTheFadeStill) {
  struct Case {
    bool noReward;
    bool rewardShown;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    // Lets the controls fade in fully while time runs, so the frozen check below starts from 1 in
    // both rounds.
    StepSeconds(0.2);
    ui->CashGot = 300;
    ui->NoneedForRewards = c.noReward;
    // The first round leaves the reward panel open, which would fail the second round's
    // expectation that it stays hidden.
    FindPath("Canvas/Reward")->SetActive(false);
    ui->MissionComplete();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(FindPath("Canvas/Complete")->ActiveSelf());
    EXPECT_EQ(FindPath("Canvas/Reward")->ActiveSelf(), c.rewardShown);
    EXPECT_EQ(FindPath("Canvas/RewardText")->GetComponent<Text>()->text, "$300");
    EXPECT_FALSE(controls->blocksRaycasts);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(controls->alpha, 1.0f) << "frozen: the fade does not move at time scale 0";
    // Focus and time scale are both put back, as a time scale left at 0 would freeze the fade-in
    // at the top of the next round.
    ui->Focus(false);
    Time::SetTimeScale(1);
  }
}

TEST_F(HudTest, TheEarnedCashIsWrittenInShortestDecimalsWithoutAnExponent) {
  // 100000 would come out as 1e+05 in a default stream, 0.1f must not show its binary tail, and
  // negative zero must lose its sign. A real negative keeps it, after the dollar sign.
  const std::pair<float, const char*> cases[] = {
      {100000, "$100000"}, {1234567, "$1234567"}, {12.5f, "$12.5"}, {0.1f, "$0.1"}, {0, "$0"}, {-0.0f, "$0"}, {-40, "$-40"}};
  for (const auto& [cash, text] : cases) {
    SCOPED_TRACE(text);
    ui->CashGot = cash;
    ui->MissionComplete();
    EXPECT_EQ(FindPath("Canvas/RewardText")->GetComponent<Text>()->text, text);
  }
  // MissionComplete stops the clock, and the scale is static, so it is restored for whatever runs
  // next in this process.
  Time::SetTimeScale(1);
}

TEST_F(HudTest, ASecondTipWhileOneShowsIsDroppedAndALaterOneShows) {
  ui->Display_Helper_Text("first");
  ASSERT_TRUE(ui->Obj);
  EXPECT_EQ(ui->Obj->text, "first");
  const Vector3 start = ui->Obj->GetTransform().LocalPosition();
  StepSeconds(0.3);
  ui->Display_Helper_Text("second");
  EXPECT_EQ(ui->Obj->text, "first");
  // This makes 0.55 s since the first call, so the 0.5 s rise is over. The next waits reach 1.65 s
  // and 1.85 s, either side of the 1.7 s at which the tip goes. The dropped call at 0.3 s must not
  // have moved that moment.
  StepSeconds(0.25);
  EXPECT_NEAR(ui->Obj->GetTransform().LocalPosition().y - start.y, 150.0f, 1e-3f) << "rises 150 over 0.5 s";
  StepSeconds(1.1);
  EXPECT_TRUE(ui->Obj) << "still shown 1.65 s after the call";
  StepSeconds(0.2);
  EXPECT_FALSE(ui->Obj) << "gone 0.5 + 1.2 s after the call";
  ui->Display_Helper_Text("third");
  ASSERT_TRUE(ui->Obj);
  EXPECT_EQ(ui->Obj->text, "third");
}

TEST_F(HudTest, TheDayMessageTypesOneCharacterPerWaitAndHidesASecondLater) {
  // A wait of 0.0128 s ends at most once per frame, so at 60 frames a second each character takes
  // one frame.
  const std::string msg = "Congratulations\nYou have Achieve Day Task ";
  ui->CompleteTask(msg);
  Text* day = FindPath("Canvas/Day/Text")->GetComponent<Text>();
  EXPECT_TRUE(FindPath("Canvas/Day")->ActiveSelf());
  EXPECT_EQ(day->text, "C");
  // The first character is there at once, so size - 2 frames more bring size - 1 characters, and
  // the single step after that writes the last one.
  Step(static_cast<int>(msg.size()) - 2);
  EXPECT_EQ(day->text.size(), msg.size() - 1);
  Step();
  EXPECT_EQ(day->text, msg);
  Step();
  EXPECT_TRUE(FindPath("Canvas/Day")->ActiveSelf());
  StepSeconds(1.0);
  EXPECT_FALSE(FindPath("Canvas/Day")->ActiveSelf());
}

TEST_F(HudTest, PauseThenHomeLoadsTheMenuAtTimeScaleOne) {
  ui->Pause();
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(FindPath("Canvas/Pause")->ActiveSelf());
  ui->Home();
  // The scene change may take a few frames, so the loop waits for it but gives up after 10.
  for (int i = 0; i < 10 && SceneManager::GetActiveScene().name != "MainMenu"; ++i) Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
