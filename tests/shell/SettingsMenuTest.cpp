// The settings panel as a player uses it on the main menu: values change, are stored, come back at
// the next start and act at once; a key already in use is refused with a message; everything goes
// back to its default; the menu's sound switch still sets the master volume.
#include "shell/SettingsMenu.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/UiInput.h"
#include "support/WorldFixture.h"

using namespace engine;
using Setting = GameSettings::Setting;
using Action = GameSettings::Action;

namespace {

// Drives the settings panel with queued clicks and key presses on the loaded main menu, then
// compares the text in the panel with GameSettings, the PlayerPrefs entries and the audio and
// input state they act on. The helpers build a widget's path from the number of its Setting or
// Action, so the order of those enums and the object names in the scene must agree. OpenMenu has
// to run before any helper that looks up a widget, as they dereference what FindPath returns.
// Restart keeps the data folder but replaces the world, which is how a test tells stored values
// from values merely held in memory.
class SettingsMenuTest : public bctest::WorldFixture {
 protected:
  void OpenMenu() {
    LoadScene("MainMenu");
    // LoadScene returns before any Start has run. These 18 frames (0.3 s at 1/60 s each) give the
    // menu its Start before a test clicks or reads anything.
    StepSeconds(0.3);
  }
  void OpenSettings() {
    bctest::Click(*this, *FindPath("Canvas/Settings"));
    // A failed ASSERT leaves only this helper, not the test that called it, so later lines of that
    // test still run.
    ASSERT_TRUE(FindPath("Canvas/SettingsPanel")->ActiveSelf());
  }
  std::string Row(int i) { return "Canvas/SettingsPanel/Window/Row" + std::to_string(i); }
  void ClickRow(Setting s, const char* arrow) { bctest::Click(*this, *FindPath(Row(static_cast<int>(s)) + "/" + arrow)); }
  std::string Shown(Setting s) { return FindPath(Row(static_cast<int>(s)) + "/Value")->GetComponent<Text>()->text; }
  GameObject& BindButton(Action a) {
    return *FindPath("Canvas/SettingsPanel/Window/Key" + std::to_string(static_cast<int>(a)) + "/Bind");
  }
  std::string KeyShown(Action a) { return BindButton(a).GetTransform().Find("Face/Key")->GetGameObject().GetComponent<Text>()->text; }
  std::string Message() { return FindPath("Canvas/SettingsPanel/Window/Message")->GetComponent<Text>()->text; }
  // Press and release get a frame each, so the key is seen going down and is up again before the
  // next tap.
  void Tap(KeyCode k) {
    Input::QueueKey(k, true);
    Step();
    Input::QueueKey(k, false);
    Step();
  }
};

TEST_F(SettingsMenuTest, VolumesAreStoredShownAppliedAtOnceAndReadBackAtTheNextStart) {
  OpenMenu();
  OpenSettings();
  EXPECT_EQ(Shown(Setting::MusicVolume), "100%");
  // Each click moves a volume by ten: three take music from 100 to 70, one takes effects to 90.
  for (int i = 0; i < 3; ++i) ClickRow(Setting::MusicVolume, "Previous");
  ClickRow(Setting::EffectsVolume, "Previous");
  EXPECT_EQ(Shown(Setting::MusicVolume), "70%");
  EXPECT_EQ(Shown(Setting::EffectsVolume), "90%");
  EXPECT_FLOAT_EQ(AudioListener::MusicVolume(), 0.7f) << "applied at once";
  EXPECT_FLOAT_EQ(AudioListener::EffectsVolume(), 0.9f);
  // The fallback of -1 tells a missing entry from a stored one. The store holds whole percent,
  // while the listener takes a fraction: 70 there is 0.7 here.
  EXPECT_EQ(PlayerPrefs::GetInt("Settings.MusicVolume", -1), 70);
  ClickRow(Setting::MusicVolume, "Next");
  // With the click above this makes six steps up from 70. Three reach 100 and the other three must
  // change nothing.
  for (int i = 0; i < 5; ++i) ClickRow(Setting::MusicVolume, "Next");
  EXPECT_EQ(Shown(Setting::MusicVolume), "100%") << "an amount stops at its end";

  Restart();
  EXPECT_FLOAT_EQ(AudioListener::MusicVolume(), 1.0f) << "a new world starts at full";
  OpenMenu();
  EXPECT_FLOAT_EQ(AudioListener::MusicVolume(), 1.0f);
  // Music was left at 100, which equals a fresh start, so only the 90 of the effects proves that
  // loading the menu applies the stored values.
  EXPECT_FLOAT_EQ(AudioListener::EffectsVolume(), 0.9f) << "read back at start";
}

TEST_F(SettingsMenuTest, TheSoundSwitchStillSetsTheMasterVolumeBesideTheMix) {
  OpenMenu();
  GameSettings::Set(Setting::MusicVolume, 40);
  // Each button is named for the state it leaves: clicking SoundOn mutes, and clicking SoundOff
  // brings the sound back.
  bctest::Click(*this, *FindPath("Canvas/SoundOn"));
  EXPECT_EQ(PlayerPrefs::GetInt("Volume"), 0);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_FLOAT_EQ(AudioListener::MusicVolume(), 0.4f) << "the switch leaves the mix alone";
  bctest::Click(*this, *FindPath("Canvas/SoundOff"));
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(SettingsMenuTest, AKeyAnotherActionHoldsIsRefusedWithAMessageAndAFreeOneIsBound) {
  OpenMenu();
  OpenSettings();
  EXPECT_EQ(KeyShown(Action::Use), "E");
  bctest::Click(*this, BindButton(Action::Use));
  EXPECT_EQ(KeyShown(Action::Use), "...");
  Tap(KeyCode::R);
  EXPECT_EQ(Message(), "R is already used for Place");
  EXPECT_EQ(GameSettings::Binding(Action::Use), KeyCode::E);
  EXPECT_EQ(KeyShown(Action::Use), "E");
  // A refusal also ends the asking, so the button is clicked again before every new key.
  bctest::Click(*this, BindButton(Action::Use));
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(Message(), "The arrow keys always walk");
  bctest::Click(*this, BindButton(Action::Use));
  Tap(KeyCode::G);
  EXPECT_EQ(GameSettings::Binding(Action::Use), KeyCode::G);
  EXPECT_EQ(KeyShown(Action::Use), "G");
  EXPECT_TRUE(FindPath("Canvas/SettingsPanel")->ActiveSelf()) << "binding a key leaves the panel open";
  // Esc while a key is being asked for keeps the old one and the panel; Esc again closes it.
  bctest::Click(*this, BindButton(Action::Forward));
  Tap(KeyCode::Escape);
  EXPECT_EQ(GameSettings::Binding(Action::Forward), KeyCode::W);
  EXPECT_TRUE(FindPath("Canvas/SettingsPanel")->ActiveSelf());
  Tap(KeyCode::Escape);
  EXPECT_FALSE(FindPath("Canvas/SettingsPanel")->ActiveSelf());

  // No menu is opened after this restart: the binding must come from the stored preferences alone.
  Restart();
  EXPECT_EQ(GameSettings::Binding(Action::Use), KeyCode::G) << "kept for the next start";
}

TEST_F(SettingsMenuTest, RebindingForwardMovesTheWalkingAxisAndResetBringsEverythingBack) {
  OpenMenu();
  OpenSettings();
  bctest::Click(*this, BindButton(Action::Forward));
  Tap(KeyCode::I);
  // The tap above only gave the key to Forward. It is pressed again and held here, because the
  // axis is read while the key is down.
  Input::QueueKey(KeyCode::I, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f) << "the new key walks at once";
  // This release is taken in by the first frame that the next click steps, so the key is up before
  // Reset.
  Input::QueueKey(KeyCode::I, false);
  ClickRow(Setting::Relaxed, "Next");
  ClickRow(Setting::TextSize, "Next");
  EXPECT_EQ(Shown(Setting::Relaxed), "On");
  bctest::Click(*this, *FindPath("Canvas/SettingsPanel/Window/Reset"));
  EXPECT_EQ(Shown(Setting::Relaxed), "Off");
  EXPECT_EQ(Shown(Setting::TextSize), "Normal");
  EXPECT_EQ(KeyShown(Action::Forward), "W");
  // The label alone could be right while the axis still listened to the old key, so W is held down
  // as well.
  Input::QueueKey(KeyCode::W, true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  Input::QueueKey(KeyCode::W, false);
  Step();
}

// Lists go round, amounts stop at their ends, and a stored value from elsewhere is kept in range.
TEST_F(SettingsMenuTest, ListsWrapAndDamagedStoredValuesFallBackIntoRange) {
  std::vector<std::string> quality;
  // The text is read before each step, so four reads are needed to see three choices and the
  // return to the first.
  for (int i = 0; i < 4; ++i) {
    quality.push_back(GameSettings::ValueText(Setting::Quality));
    GameSettings::Step(Setting::Quality, 1);
  }
  EXPECT_EQ(quality, (std::vector<std::string>{"Auto", "Low", "High", "Auto"}));
  GameSettings::Step(Setting::LookSensitivity, -1);
  GameSettings::Step(Setting::LookSensitivity, -1);
  GameSettings::Step(Setting::LookSensitivity, -1);
  GameSettings::Step(Setting::LookSensitivity, -1);
  EXPECT_EQ(GameSettings::Get(Setting::LookSensitivity), 25);
  // Writing to the store directly goes round the setter, so the limit has to be applied on
  // reading: 500 comes back as 90.
  PlayerPrefs::SetInt("Settings.FieldOfView", 500);
  EXPECT_EQ(GameSettings::Get(Setting::FieldOfView), 90);
  PlayerPrefs::SetInt("Settings.Key.Use", 99999);
  EXPECT_EQ(GameSettings::Binding(Action::Use), KeyCode::E) << "an unknown key code means the default";
  // Keys are stored by codes of their own: letters as their capitals.
  ASSERT_EQ(GameSettings::Bind(Action::Use, KeyCode::G), "");
  EXPECT_EQ(PlayerPrefs::GetInt("Settings.Key.Use"), 'G');
  ASSERT_EQ(GameSettings::Bind(Action::Pause, KeyCode::F5), "");
  EXPECT_EQ(GameSettings::KeyName(GameSettings::Binding(Action::Pause)), "F5");
  // Left Shift is turned down because it is reserved, not because another action holds it.
  EXPECT_EQ(GameSettings::Bind(Action::Throw, KeyCode::LeftShift), "Left Shift is kept for running");
}

TEST_F(SettingsMenuTest, AnOpenPanelHasTheKeysUntilItClosesOrItsMenuGoes) {
  OpenMenu();
  EXPECT_FALSE(SettingsMenu::Captures());
  OpenSettings();
  EXPECT_TRUE(SettingsMenu::Captures());
  Tap(KeyCode::Escape);
  ASSERT_FALSE(FindPath("Canvas/SettingsPanel")->ActiveSelf());
  // The check comes one frame after the panel closed, so it does not settle who has the keys in
  // the closing frame itself.
  Step();
  EXPECT_FALSE(SettingsMenu::Captures());

  OpenSettings();
  auto* menu = world().FindObjectOfType<SettingsMenu>();
  ASSERT_NE(menu, nullptr);
  // No frame is stepped between switching the object and asking, so Captures must reflect the
  // object's state at the moment of the call.
  menu->GetGameObject().SetActive(false);
  EXPECT_FALSE(SettingsMenu::Captures()) << "a menu on an inactive object";
  menu->GetGameObject().SetActive(true);
  EXPECT_TRUE(SettingsMenu::Captures());
  // Asked both before and after a frame, so the answer must hold while the destruction is pending
  // and once it has been carried out.
  world().Destroy(&menu->GetGameObject());
  EXPECT_FALSE(SettingsMenu::Captures()) << "a menu being destroyed";
  Step();
  EXPECT_FALSE(SettingsMenu::Captures());
}

}  // namespace
