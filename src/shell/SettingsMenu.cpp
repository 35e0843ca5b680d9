// SettingsMenu: rows, key capture and the panel's own keys.
#include "shell/SettingsMenu.h"

#include "platform/core/LiveInstances.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {
// Runs the settings panel: changes go straight to GameSettings, and Refresh copies the values back
// into the rows once the settings version has moved. While listening_ names an action, Update
// hands key presses to Bind instead of to the closing keys. This variable is shared by all panels
// and holds the last frame in which one closed or ended a key capture, which lets Captures keep
// that frame's key press from being used twice. It starts at the largest uint64_t, so no early
// frame matches it.
uint64_t g_closedFrame = ~uint64_t{0};

bool BackPressed() {
  return Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::B) ||
         Input::GetGamepadButtonDown(GamepadButton::Start);
}
}  // namespace

void SettingsMenu::Awake() {
  // A menu that offers the settings brings the stored ones into force (sound mix and keys; the
  // quality and window mode are the program's at start).
  GameSettings::ApplyAll(false, false);
}

bool SettingsMenu::IsOpen() const {
  const GameObject* p = Panel.Get();
  return p && p->ActiveInHierarchy();
}

// Captures walks the registered addresses, so the destructor has to take this one out again or the
// walk would follow a dangling pointer.
SettingsMenu::SettingsMenu() { LiveInstances<SettingsMenu>::Add(this); }

SettingsMenu::~SettingsMenu() { LiveInstances<SettingsMenu>::Remove(this); }

bool SettingsMenu::Captures() {
  // A panel closed in this frame is already inactive and the loop below would miss it; the same
  // Esc could then act elsewhere, depending on update order.
  if (g_closedFrame == Time::FrameCount()) return true;
  World* w = World::CurrentOrNull();
  if (!w) return false;
  for (const SettingsMenu* m : LiveInstances<SettingsMenu>::InWorld(*w)) {
    if (m->IsOpen()) return true;
  }
  return false;
}

void SettingsMenu::Open() {
  if (GameObject* p = Panel.Get()) p->SetActive(true);
  listening_ = -1;
  Say("");
  Refresh();
}

void SettingsMenu::Close() {
  if (GameObject* p = Panel.Get()) p->SetActive(false);
  listening_ = -1;
  g_closedFrame = Time::FrameCount();
}

void SettingsMenu::Next(int setting) {
  GameSettings::Step(static_cast<GameSettings::Setting>(setting), 1);
  Say("");
  Refresh();
}

void SettingsMenu::Previous(int setting) {
  GameSettings::Step(static_cast<GameSettings::Setting>(setting), -1);
  Say("");
  Refresh();
}

void SettingsMenu::Rebind(int action) {
  // The index arrives as a plain int through a reflected operation, so its range is checked before
  // the casts.
  if (action < 0 || action >= static_cast<int>(GameSettings::Action::Count)) return;
  if (listening_ == action) {
    listening_ = -1;
    Say("");
  } else {
    // A request for another action moves the wait there, so two actions do not wait at once.
    listening_ = action;
    Say(std::string("Press a key for ") + GameSettings::ActionName(static_cast<GameSettings::Action>(action)) +
        "  (Esc or B: keep it)");
  }
  // Starting or ending a wait changes no setting, so the version alone would let Refresh skip the
  // redraw; -1 forces it.
  shownVersion_ = -1;
  Refresh();
}

void SettingsMenu::ResetToDefaults() {
  GameSettings::ResetToDefaults();
  listening_ = -1;
  Say("Everything is back to its default");
  Refresh();
}

void SettingsMenu::Say(const std::string& text) {
  if (Text* m = Message.Get()) m->SetText(text);
}

void SettingsMenu::Refresh() {
  // Update calls this each frame while the panel is open; the version test avoids setting the same
  // texts again and again.
  if (shownVersion_ == GameSettings::Version()) return;
  shownVersion_ = GameSettings::Version();
  // Bounded by the list and by the enum, so a scene with fewer or more rows than there are
  // settings stays within both.
  for (size_t i = 0; i < Values.size() && i < static_cast<size_t>(GameSettings::Setting::Count); ++i) {
    if (Text* t = Values[i].Get()) t->SetText(GameSettings::ValueText(static_cast<GameSettings::Setting>(i)));
  }
  for (size_t i = 0; i < Keys.size() && i < static_cast<size_t>(GameSettings::Action::Count); ++i) {
    Text* t = Keys[i].Get();
    if (!t) continue;
    const auto a = static_cast<GameSettings::Action>(i);
    t->SetText(static_cast<int>(i) == listening_ ? std::string("...") : GameSettings::KeyName(GameSettings::Binding(a)));
  }
}

void SettingsMenu::Update() {
  if (!IsOpen()) return;
  if (listening_ >= 0) {
    // Esc cancels, unless Esc is the very key being given back to pausing.
    const auto action = static_cast<GameSettings::Action>(listening_);
    // B cancels for Pause as well, which leaves a way out of that capture while Esc counts as a
    // candidate key.
    if (Input::GetGamepadButtonDown(GamepadButton::B) ||
        (Input::GetKeyDown(KeyCode::Escape) && action != GameSettings::Action::Pause)) {
      // Asking again for the same action takes Rebind's cancel branch, which ends the wait and
      // redraws the old key.
      Rebind(listening_);
      g_closedFrame = Time::FrameCount();  // the Esc is spent here
      return;
    }
    // Value 0 is skipped. When several keys go down in one frame the lowest-numbered one is taken,
    // as the loop breaks after it.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
      const auto key = static_cast<KeyCode>(k);
      if (!Input::GetKeyDown(key)) continue;
      // An empty result means that the key was bound, otherwise it is the message to show. The
      // wait ends either way, so after a refusal the player has to ask again.
      const std::string refused = GameSettings::Bind(action, key);
      listening_ = -1;
      shownVersion_ = -1;
      if (refused.empty()) {
        Say(std::string(GameSettings::ActionName(action)) + ": " + GameSettings::KeyName(key));
      } else {
        Say(refused);
      }
      g_closedFrame = Time::FrameCount();
      break;
    }
    Refresh();
    // Returning here keeps the captured key away from BackPressed; an Esc just bound to Pause
    // would otherwise close the panel in the same frame.
    return;
  }
  if (BackPressed()) {
    Close();
    return;
  }
  Refresh();  // another panel or a reset may have changed something
}

void SettingsMenu::Reflect(TypeBuilder<SettingsMenu>& t) {
  t.Field("Panel", &SettingsMenu::Panel)
      .Field("Values", &SettingsMenu::Values)
      .Field("Keys", &SettingsMenu::Keys)
      .Field("Message", &SettingsMenu::Message)
      .Operation("Open", &SettingsMenu::Open)
      .Operation("Close", &SettingsMenu::Close)
      .Operation("Next", &SettingsMenu::Next)
      .Operation("Previous", &SettingsMenu::Previous)
      .Operation("Rebind", &SettingsMenu::Rebind)
      .Operation("ResetToDefaults", &SettingsMenu::ResetToDefaults);
}

BC_REGISTER(SettingsMenu)
