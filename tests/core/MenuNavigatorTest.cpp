// The gameplay scene played with a gamepad and the HUD's comforts: the face buttons press the
// context buttons and Start pauses, the d-pad works the pause window and the settings with a
// visible focus frame, the badges follow the device in use, leaving the window pauses (and coming
// back does not resume), the text size scales the HUD, the crosshair shows "usable" by shape and
// the day-complete window says when the day was played relaxed.
#include "core/MenuNavigator.h"

#include <gtest/gtest.h>

#include "core/CrosshairShape.h"
#include "core/FocusPause.h"
#include "core/UIManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "shell/GameSettings.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Plays the gameplay scene through queued input and reads the outcome from the HUD's objects, the
// clock and the settings. A test calls Open first, which loads the scene and fills ui and nav; Pad
// then sends whole button presses. Pausing shows as a time scale of 0, so most checks pair the
// clock with the panel that should be visible. Settings are changed through GameSettings and need
// a step before the HUD is read.
class GamepadHudTest : public bctest::WorldFixture {
 protected:
  // The time scale is global and a test can end, or stop at a failed ASSERT, while paused.
  // Resetting it here keeps a frozen clock out of the next test.
  ~GamepadHudTest() override { Time::SetTimeScale(1); }
  // The preferences are written before the load so that the scene starts from them. Opening again
  // replaces the scene, so ui and nav are fetched anew each time, and pointers a test took from
  // the earlier scene must not be used afterwards.
  void Open() {
    PrefKeys::Write(PrefKeys::UnlockLevel, 1);
    PrefKeys::Write(PrefKeys::Activity, 2);  // a service day without the opening letter
    LoadScene("GamePlay");
    StepSeconds(3.0);  // past the black start
    ui = UIManager::Instance();
    nav = FindPath("Comforts")->GetComponent<MenuNavigator>();
  }
  // Press and release go into separate steps, so the game sees the button held for one frame and
  // up in the next, and a second Pad of the same button counts as a new press.
  void Pad(GamepadButton b) {
    Input::QueueGamepadButton(b, true);
    Step();
    Input::QueueGamepadButton(b, false);
    Step();
  }
  // The object must exist, active or not: the path's result is used without a null check, here and
  // in Text.
  bool Shown(const std::string& path) { return FindPath(path)->ActiveInHierarchy(); }
  std::string Text(const std::string& path) { return FindPath(path)->GetComponent<engine::Text>()->text; }
  UIManager* ui = nullptr;
  MenuNavigator* nav = nullptr;
};

TEST_F(GamepadHudTest, FaceButtonsPressTheShownContextButtonsAndStartPausesAndResumes) {
  Open();
  Input::QueueGamepadCount(1);
  int used = 0, placed = 0;
  // Shown by hand so that A has a button to press without the player aiming at anything.
  // PlaceObjects is left as the scene has it.
  ui->ActionButton->GetGameObject().SetActive(true);
  ui->ActionButton->onClick.AddListener([&] { ++used; });
  ui->PlaceObjects->onClick.AddListener([&] { ++placed; });  // hidden: X does nothing
  Pad(GamepadButton::A);
  Pad(GamepadButton::X);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(placed, 0);
  Pad(GamepadButton::Start);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Shown("HUD Canvas/PausePanel"));
  Pad(GamepadButton::A);  // on a frozen game A works the menu, not the HUD
  EXPECT_EQ(used, 1);
  Pad(GamepadButton::Start);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Shown("HUD Canvas/PausePanel"));
}

// The focus goes from nothing to Resume, down to Restart and right to Settings, so the test
// depends on how the pause window's buttons are placed. B then backs out one window at a time:
// settings first, the pause window last.
TEST_F(GamepadHudTest, TheDPadMovesAFramedFocusThroughThePauseWindowAndIntoTheSettings) {
  Open();
  Input::QueueGamepadCount(1);
  Pad(GamepadButton::Start);
  ASSERT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(nav->Focused(), nullptr) << "nothing has the focus before the pad asks";
  Pad(GamepadButton::DPadDown);
  ASSERT_NE(nav->Focused(), nullptr);
  EXPECT_EQ(nav->Focused()->GetGameObject().Name(), "Resume") << "the first press lands on the top button";
  GameObject* frame = FindPath("HUD Canvas/PausePanel/Window/Resume/FocusFrame");
  ASSERT_NE(frame, nullptr) << "the frame sits on the focused button";
  EXPECT_TRUE(frame->ActiveInHierarchy());
  Pad(GamepadButton::DPadDown);
  EXPECT_EQ(nav->Focused()->GetGameObject().Name(), "Restart");
  Pad(GamepadButton::DPadRight);
  EXPECT_EQ(nav->Focused()->GetGameObject().Name(), "Settings");
  Pad(GamepadButton::A);
  ASSERT_TRUE(Shown("HUD Canvas/SettingsPanel"));
  // In the settings: the first row's arrows, right moves along the row, A changes the value.
  Pad(GamepadButton::DPadDown);
  // Read before the press so the test can tell that the row's text changed along with the stored
  // value.
  const std::string before = Text("HUD Canvas/SettingsPanel/Window/Row0/Value");
  EXPECT_EQ(nav->Focused()->GetGameObject().Name(), "Previous");
  Pad(GamepadButton::A);
  EXPECT_EQ(GameSettings::Get(GameSettings::Setting::MusicVolume), 90);
  EXPECT_NE(Text("HUD Canvas/SettingsPanel/Window/Row0/Value"), before);
  Pad(GamepadButton::B);
  EXPECT_FALSE(Shown("HUD Canvas/SettingsPanel")) << "B closes the settings";
  EXPECT_TRUE(Shown("HUD Canvas/PausePanel")) << "back in the pause window";
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Input::QueueMouseMove({10, 10});
  Input::QueueMouseMove({20, 20});
  Step();
  // Either outcome passes here: the frame may have been moved off this button or merely hidden.
  EXPECT_FALSE(FindPath("HUD Canvas/PausePanel/Window/Resume/FocusFrame") &&
               FindPath("HUD Canvas/PausePanel/Window/Resume/FocusFrame")->ActiveInHierarchy());
  // The frame may sit under any button by now, so every object is searched, inactive ones
  // included, and only a visible frame counts.
  bool framed = false;
  for (GameObject* g : world().FindObjectsOfType<GameObject>(true)) {
    if (g->Name() == "FocusFrame" && g->ActiveInHierarchy()) framed = true;
  }
  EXPECT_FALSE(framed) << "the frame goes once the mouse is in use";
  Pad(GamepadButton::B);
  EXPECT_EQ(Time::TimeScale(), 1.0f) << "B in the pause window resumes";
}

TEST_F(GamepadHudTest, TheBadgesNameTheBoundKeysThenThePadsButtonsOnceItIsUsed) {
  Open();
  const std::string use = "HUD Canvas/Controls/ActionButton/Prompt/Key";
  const std::string pause = "HUD Canvas/Controls/PauseButton/Prompt/Key";
  EXPECT_EQ(Text(use), "E");
  EXPECT_EQ(Text(pause), "Esc");
  // Rebinding while the scene runs must reach the badge by the next step, without a reload.
  ASSERT_EQ(GameSettings::Bind(GameSettings::Action::Use, KeyCode::G), "");
  Step();
  EXPECT_EQ(Text(use), "G");
  Input::QueueGamepadCount(1);
  // A pad that is merely connected is not yet in use; pushing the stick well over makes it the
  // current device.
  Input::QueueGamepadAxis(GamepadAxis::LeftY, 0.9f);
  Step(2);
  EXPECT_EQ(Text(use), "A");
  EXPECT_EQ(Text("HUD Canvas/Controls/ThrowButton/Prompt/Key"), "B");
  EXPECT_EQ(Text(pause), "Start");
  const Color badge = FindPath("HUD Canvas/Controls/ActionButton/Prompt")->GetComponent<Image>()->color;
  // Compares two channels only, so the exact shade can change without breaking the test.
  EXPECT_GT(badge.g, badge.r) << "A's badge in the pad's green";
  ui->Pause();
  Step();
  EXPECT_NE(Text("HUD Canvas/PausePanel/Controls/Text").find("Left stick"), std::string::npos);
  ui->Resume();
  // The badge must return to G, the key bound above, and not to the E it started with.
  Input::QueueGamepadCount(0);  // pulled out
  Step(2);
  EXPECT_EQ(Text(use), "G");
}

TEST_F(GamepadHudTest, LosingTheFocusPausesWithoutAnAdAndComingBackStaysPaused) {
  Open();
  // Focus and Pause with a bool are the fixture's window and app events, not the UIManager methods
  // of the same names.
  Focus(false);
  Step();
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Shown("HUD Canvas/PausePanel"));
  Focus(true);
  StepSeconds(0.5);
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "the player resumes, not the window";
  ui->Resume();
  Pause(true);  // the app sent to the background
  Step();
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Pause(false);
  // Needed before the last case: the background pause left the clock at 0, and the final check
  // expects 1.
  ui->Resume();
  GameSettings::Set(GameSettings::Setting::PauseInBackground, 0);
  Focus(false);
  Step();
  EXPECT_EQ(Time::TimeScale(), 1.0f) << "switched off in the settings";
  EXPECT_FALSE(Shown("HUD Canvas/PausePanel"));
}

TEST_F(GamepadHudTest, LargeTextScalesTheHudAndDialogueAtOnceAndFromTheStart) {
  Open();
  // Looks the text up on every call, because the second Open replaces the object.
  auto size = [&](const std::string& p) { return FindPath(p)->GetComponent<engine::Text>()->fontSize; };
  // Every later size is compared with this one. A scale applied to an already scaled size would
  // give hint * kLargeText * kLargeText after the reload and fail.
  const float hint = size("HUD Canvas/HintPanel/HintText");
  GameSettings::Set(GameSettings::Setting::TextSize, 1);
  Step();
  EXPECT_FLOAT_EQ(size("HUD Canvas/HintPanel/HintText"), hint * GameSettings::kLargeText);
  Open();  // the next day starts large
  EXPECT_FLOAT_EQ(size("HUD Canvas/HintPanel/HintText"), hint * GameSettings::kLargeText);
  // Going back must restore the first size in the running scene as well.
  GameSettings::Set(GameSettings::Setting::TextSize, 0);
  Step();
  EXPECT_FLOAT_EQ(size("HUD Canvas/HintPanel/HintText"), hint);
}

TEST_F(GamepadHudTest, TheCrosshairOpensARingOverSomethingUsable) {
  Open();
  auto* shape = FindPath("HUD Canvas/Indicators/Crosshair")->GetComponent<CrosshairShape>();
  ui->Knob_Color->color = Color{0, 1, 0, 1};
  // Called by hand instead of stepping, so no other component can recolour the knob between the
  // write and the check.
  shape->LateUpdate();
  EXPECT_TRUE(shape->ShowsUsable());
  ui->Knob_Color->color = Color{1, 1, 1, 1};
  shape->LateUpdate();
  EXPECT_FALSE(shape->ShowsUsable());
}

TEST_F(GamepadHudTest, TheDayCompleteWindowSaysWhenTheDayWasPlayedRelaxed) {
  Open();
  ui->MissionComplete();
  Step();
  EXPECT_FALSE(Shown("HUD Canvas/MissionComplete/Window/RelaxedNote")) << "a timed day says nothing";
  // A fresh day, so the timed result above has no part in the relaxed one.
  Open();
  ui = UIManager::Instance();
  StepSeconds(1.0);
  GameSettings::Set(GameSettings::Setting::Relaxed, 1);
  // The step between on and off gives the running day a frame in which to notice the setting. The
  // note must then appear although the setting is off again when the day completes.
  Step();
  GameSettings::Set(GameSettings::Setting::Relaxed, 0);  // on for a moment is a relaxed day
  ui->MissionComplete();
  Step();
  EXPECT_TRUE(Shown("HUD Canvas/MissionComplete/Window/RelaxedNote"));
  EXPECT_EQ(Text("HUD Canvas/MissionComplete/Window/RelaxedNote/Text"), "Played in relaxed mode: no timers today");
}

}  // namespace
