// The shipped gameplay scene as a player meets it: the loading panel over the black start, Esc
// while the screen is black or a switch is under way, the controls card, and phone-style controls.
#include "core/HudShortcuts.h"

#include <gtest/gtest.h>

#include "core/ControlsCard.h"
#include "core/FirstPersonController.h"
#include "core/TouchControls.h"
#include "core/UIManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class HudShortcutsTest : public bctest::WorldFixture {
 protected:
  void Open(int unlocked = 1) {
    PrefKeys::Write(PrefKeys::UnlockLevel, unlocked);
    // A service day: no opening letter, and no camera shots holding the controls (the pizza day is one).
    PrefKeys::Write(PrefKeys::Activity, 2);
    LoadScene("GamePlay");
  }
  void PressEsc() {
    Input::QueueKey(KeyCode::Escape, true);
    Step();
    Input::QueueKey(KeyCode::Escape, false);
    Step();
  }
  bool Shown(const char* path) { return FindPath(path)->ActiveInHierarchy(); }
};

TEST_F(HudShortcutsTest, TheBlackStartShowsLoadingAndEscWaitsUntilThePauseMenuCanBeSeen) {
  Open();
  StepSeconds(0.3);
  EXPECT_TRUE(Shown("HUD Canvas/Loading")) << "the cover's black second reads as loading";
  PressEsc();
  EXPECT_EQ(Time::TimeScale(), 1.0f) << "no pause behind the black cover";
  StepSeconds(1.0);  // the cover is clearing now
  EXPECT_FALSE(Shown("HUD Canvas/Loading"));
  PressEsc();
  EXPECT_FALSE(Shown("HUD Canvas/PausePanel"));
  StepSeconds(1.5);  // the fade has ended
  PressEsc();
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Shown("HUD Canvas/PausePanel"));
  PressEsc();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Shown("HUD Canvas/PausePanel"));
}

TEST_F(HudShortcutsTest, EscDuringARestartNeverCarriesAFrozenClockIntoTheNextScene) {
  Open();
  StepSeconds(3.0);
  UIManager* ui = UIManager::Instance();
  // The old manager by handle, not by address: the next scene's may be made where it was.
  const engine::Ref<UIManager> old(ui);
  ui->MissionFailed();  // the day's outcome freezes the game; Retry reloads it
  ui->Restart();
  // Esc while the switch is under way: no pause may freeze the clock the next scene starts with.
  for (int i = 0; i < 3; ++i) PressEsc();
  for (int i = 0; i < 40 && UIManager::Instance() == old.Get(); ++i) Step();
  ASSERT_NE(UIManager::Instance(), nullptr);
  ASSERT_NE(UIManager::Instance(), old.Get()) << "the scene was replaced";
  StepSeconds(0.2);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Shown("HUD Canvas/Loading"));
  const double before = Time::Now();
  StepSeconds(3.0);
  EXPECT_GT(Time::Now(), before + 2.5) << "the new scene runs";
  EXPECT_FALSE(Shown("HUD Canvas/Loading"));
  EXPECT_NEAR(FindPath("HUD Canvas/FadeCover")->GetComponent<PanelGroup>()->alpha, 0.0f, 1e-6f);
}

TEST_F(HudShortcutsTest, TheControlsCardShowsUntilADayIsFinishedAndThePauseCopyFitsTheInput) {
  Open(0);
  StepSeconds(0.1);
  ASSERT_TRUE(Shown("HUD Canvas/ControlsCard"));
  auto* card = FindPath("HUD Canvas/ControlsCard")->GetComponent<ControlsCard>();
  EXPECT_EQ(FindPath("HUD Canvas/ControlsCard/Text")->GetComponent<Text>()->text, card->DesktopText);
  EXPECT_NE(card->DesktopText.find("right mouse"), std::string::npos) << "says how to look";
  StepSeconds(card->ShowSeconds + 0.5);
  EXPECT_FALSE(Shown("HUD Canvas/ControlsCard")) << "it goes by itself";
  PressEsc();
  ASSERT_TRUE(Shown("HUD Canvas/PausePanel/Controls"));
  EXPECT_EQ(FindPath("HUD Canvas/PausePanel/Controls/Text")->GetComponent<Text>()->text, card->DesktopText);
  PressEsc();

  Input::SetMouseAsTouch(true);
  Open(1);
  StepSeconds(0.1);
  EXPECT_FALSE(Shown("HUD Canvas/ControlsCard")) << "a player who finished a day knows the controls";
  StepSeconds(3.0);
  UIManager::Instance()->Pause();
  Step();
  EXPECT_EQ(FindPath("HUD Canvas/PausePanel/Controls/Text")->GetComponent<Text>()->text,
            FindPath("HUD Canvas/PausePanel/Controls")->GetComponent<ControlsCard>()->TouchText);
}

// A conversation or cut-scene puts the HUD in focus: the card steps aside and comes back after, unless
// its time ran out meanwhile.
TEST_F(HudShortcutsTest, TheControlsCardStepsAsideWhileTheHudIsInFocus) {
  Open(0);
  StepSeconds(0.1);
  GameObject* card = FindPath("HUD Canvas/ControlsCard");
  UIManager* ui = UIManager::Instance();
  ui->Focus(true);
  Step();
  EXPECT_TRUE(card->ActiveInHierarchy());
  EXPECT_EQ(PanelGroup::EffectOn(*card).alpha, 0.0f);
  ui->Focus(false);
  Step();
  EXPECT_EQ(PanelGroup::EffectOn(*card).alpha, 1.0f);
  ui->Focus(true);
  StepSeconds(card->GetComponent<ControlsCard>()->ShowSeconds);
  ui->Focus(false);
  Step();
  EXPECT_FALSE(Shown("HUD Canvas/ControlsCard")) << "its time was spent behind the focus";
}

TEST_F(HudShortcutsTest, PhoneStyleShowsTheStickAndLookZoneAndTheKnobFollowsTheThumb) {
  Open();
  StepSeconds(3.0);
  EXPECT_FALSE(Shown("HUD Canvas/Controls/TouchControls/Stick")) << "not with a mouse and keys";
  EXPECT_FALSE(Shown("HUD Canvas/Controls/TouchControls/LookZone"));

  Input::SetMouseAsTouch(true);
  Open();
  StepSeconds(3.0);
  ASSERT_TRUE(Shown("HUD Canvas/Controls/TouchControls/Stick"));
  EXPECT_TRUE(Shown("HUD Canvas/Controls/TouchControls/LookZone"));
  auto* stick = FindPath("HUD Canvas/Controls/TouchControls/Stick")->GetComponent<RectTransform>();
  auto* knob = FindPath("HUD Canvas/Controls/TouchControls/Stick/Knob")->GetComponent<RectTransform>();
  const Vector2 rest = stick->AnchoredPosition();
  Input::QueueTouchDown(1, {300, 150});
  Step();
  Input::QueueTouchMove(1, {300, 190});  // half a push forward
  Step(2);
  // The screen is the canvas's 1280 x 720, so canvas units are pixels from the centre.
  EXPECT_NEAR(stick->AnchoredPosition().x, 300 - 640, 1.0f);
  EXPECT_NEAR(stick->AnchoredPosition().y, 150 - 360, 1.0f);
  EXPECT_NEAR(knob->AnchoredPosition().y, 40, 1.0f);
  EXPECT_NEAR(knob->AnchoredPosition().x, 0, 1.0f);
  Input::QueueTouchUp(1, {300, 190});
  Step(2);
  EXPECT_EQ(stick->AnchoredPosition(), rest) << "back at rest once the thumb lifts";
  EXPECT_EQ(knob->AnchoredPosition(), Vector2(0, 0));
}

}  // namespace
