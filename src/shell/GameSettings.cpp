// GameSettings: ranges, stored values, key bindings and applying them to the engine.
#include "shell/GameSettings.h"

#include <algorithm>
#include <array>

#include "platform/audio/AudioListener.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderQuality.h"

using engine::KeyCode;

namespace {

// One row per setting. The default, the limits and the step are in the setting's own unit, such as
// percent or degrees.
struct Range {
  // The name in the preference store; changing it would leave stored values behind, and the
  // setting would read as its default.
  const char* key;
  const char* label;
  int def, min, max, step;
  bool wraps;  // switches and lists go round; amounts stop at their ends
};

// Indexed by the Setting enum, so rows must stay in its order. A row left out would still compile,
// with the last entry zeroed and its key null. Steps count from the default: the field of view
// starts at 62 and reaches 90 after seven steps of 4 up and 50 after three down.
constexpr std::array<Range, static_cast<size_t>(GameSettings::Setting::Count)> kRanges{{
    {"Settings.MusicVolume", "Music", 100, 0, 100, 10, false},
    {"Settings.EffectsVolume", "Effects", 100, 0, 100, 10, false},
    {"Settings.LookSensitivity", "Look speed", 100, 25, 300, 25, false},
    {"Settings.InvertLook", "Invert look", 0, 0, 1, 1, true},
    {"Settings.FieldOfView", "Field of view", 62, 50, 90, 4, false},
    {"Settings.Quality", "Quality", 0, 0, 2, 1, true},
    {"Settings.FullScreen", "Window", 0, 0, 1, 1, true},
    {"Settings.TextSize", "Text size", 0, 0, 1, 1, true},
    {"Settings.Relaxed", "Relaxed mode", 0, 0, 1, 1, true},
    {"Settings.PauseInBackground", "Pause in background", 1, 0, 1, 1, true},
}};

struct ActionInfo {
  const char* key;
  const char* name;
  KeyCode def;
};

// Indexed by the Action enum in the same way, so a new action needs its row at the same position.
constexpr std::array<ActionInfo, static_cast<size_t>(GameSettings::Action::Count)> kActions{{
    {"Settings.Key.Forward", "Forward", KeyCode::W},
    {"Settings.Key.Back", "Back", KeyCode::S},
    {"Settings.Key.Left", "Left", KeyCode::A},
    {"Settings.Key.Right", "Right", KeyCode::D},
    {"Settings.Key.Use", "Use", KeyCode::E},
    {"Settings.Key.Place", "Place", KeyCode::R},
    {"Settings.Key.Flip", "Flip", KeyCode::F},
    {"Settings.Key.Throw", "Throw", KeyCode::Q},
    {"Settings.Key.Pause", "Pause", KeyCode::Escape},
}};

// Keys are stored under codes of their own, not the engine's enum numbers, so a key added to the
// enum later never changes what a stored binding means: letters and digits as their ASCII
// capitals, the rest from 256 on.
struct KeyInfo {
  KeyCode key;
  int stored;
  const char* name;
};

// Searched in both directions, so each key and each code may appear only once. Codes must also
// stay clear of 300 to 311, which the function keys use. A code already in use must keep its key,
// because players' stored bindings refer to it.
constexpr KeyInfo kNamedKeys[] = {
    {KeyCode::Space, 256, "Space"},          {KeyCode::Return, 257, "Enter"},
    {KeyCode::Escape, 258, "Esc"},           {KeyCode::Tab, 259, "Tab"},
    {KeyCode::Backspace, 260, "Backspace"},  {KeyCode::LeftShift, 261, "Left Shift"},
    {KeyCode::RightShift, 262, "Right Shift"}, {KeyCode::LeftControl, 263, "Left Ctrl"},
    {KeyCode::RightControl, 264, "Right Ctrl"}, {KeyCode::LeftAlt, 265, "Left Alt"},
    {KeyCode::RightAlt, 266, "Right Alt"},   {KeyCode::UpArrow, 267, "Up"},
    {KeyCode::DownArrow, 268, "Down"},       {KeyCode::LeftArrow, 269, "Left"},
    {KeyCode::RightArrow, 270, "Right"},
};

int Ord(KeyCode k) { return static_cast<int>(k); }
// Both ends are included. It relies on the enum numbering each run of keys, such as A to Z or the
// four arrows, without gaps and in order.
bool Between(KeyCode k, KeyCode a, KeyCode b) { return Ord(k) >= Ord(a) && Ord(k) <= Ord(b); }

// D gives 65 + 3 = 68 and F5 gives 300 + 4 = 304. The result 0 means the key has no code and
// cannot be stored, which Bind uses to refuse it.
int StoredCode(KeyCode k) {
  if (Between(k, KeyCode::A, KeyCode::Z)) return 'A' + Ord(k) - Ord(KeyCode::A);
  if (Between(k, KeyCode::Alpha0, KeyCode::Alpha9)) return '0' + Ord(k) - Ord(KeyCode::Alpha0);
  if (Between(k, KeyCode::F1, KeyCode::F12)) return 300 + Ord(k) - Ord(KeyCode::F1);
  for (const KeyInfo& i : kNamedKeys) {
    if (i.key == k) return i.stored;
  }
  return 0;
}

// The inverse of StoredCode: 68 gives D and 304 gives F5. A number that belongs to no key, 0
// included, gives None. The ranges here must change together with those in StoredCode.
KeyCode FromStored(int code) {
  if (code >= 'A' && code <= 'Z') return static_cast<KeyCode>(Ord(KeyCode::A) + code - 'A');
  if (code >= '0' && code <= '9') return static_cast<KeyCode>(Ord(KeyCode::Alpha0) + code - '0');
  if (code >= 300 && code < 312) return static_cast<KeyCode>(Ord(KeyCode::F1) + code - 300);
  for (const KeyInfo& i : kNamedKeys) {
    if (i.stored == code) return i.key;
  }
  return KeyCode::None;
}

// Does not check its argument, and neither does A below; callers rule out Count first.
const Range& R(GameSettings::Setting s) { return kRanges[static_cast<size_t>(s)]; }
const ActionInfo& A(GameSettings::Action a) { return kActions[static_cast<size_t>(a)]; }

// Goes up on changes made through Set, Bind and ResetToDefaults, but not in ApplyAll, which
// changes nothing stored.
int g_version = 0;

void ApplyOne(GameSettings::Setting s) {
  using S = GameSettings::Setting;
  // Read back through Get, so the engine receives the clamped value and a caller must store before
  // applying.
  const int v = GameSettings::Get(s);
  switch (s) {
    case S::MusicVolume:
      engine::AudioListener::SetMusicVolume(static_cast<float>(v) / 100.0f);
      break;
    case S::EffectsVolume:
      engine::AudioListener::SetEffectsVolume(static_cast<float>(v) / 100.0f);
      break;
    case S::Quality:
      engine::SetRenderQuality(v == 1   ? engine::RenderQuality::Low
                               : v == 2 ? engine::RenderQuality::High
                                        : engine::AutomaticRenderQuality());
      break;
    case S::FullScreen:
      engine::Screen::SetFullScreen(v != 0);
      break;
    default:
      break;  // read where they are used
  }
}

// Passes all four keys together, so it serves for a change to any one of them and is harmless
// after a change to an action that does not walk.
void ApplyWalkKeys() {
  using Act = GameSettings::Action;
  engine::Input::SetAxisKeys(GameSettings::Binding(Act::Left), GameSettings::Binding(Act::Right),
                             GameSettings::Binding(Act::Back), GameSettings::Binding(Act::Forward));
}

}  // namespace

int GameSettings::Get(Setting s) {
  if (s >= Setting::Count) return 0;
  const Range& r = R(s);
  // Clamped on reading as well as in Set, because the store may hold a number from elsewhere: a
  // music volume of 500 reads as 100.
  return std::clamp(static_cast<int>(engine::PlayerPrefs::GetInt(r.key, r.def)), r.min, r.max);
}

void GameSettings::Set(Setting s, int value) {
  if (s >= Setting::Count) return;
  const Range& r = R(s);
  engine::PlayerPrefs::SetInt(r.key, std::clamp(value, r.min, r.max));
  ++g_version;
  // Comes after the store, since ApplyOne reads the value from there.
  ApplyOne(s);
}

// Only the sign of `direction` counts. Quality wraps from 2 up to 0 and from 0 down to 2. An
// amount may leave its range here, such as 90 + 4 = 94 for the field of view, and Set brings it
// back to 90.
void GameSettings::Step(Setting s, int direction) {
  if (s >= Setting::Count || direction == 0) return;
  const Range& r = R(s);
  int v = Get(s) + (direction > 0 ? r.step : -r.step);
  if (r.wraps) {
    if (v > r.max) v = r.min;
    if (v < r.min) v = r.max;
  }
  Set(s, v);
}

int GameSettings::Default(Setting s) { return s < Setting::Count ? R(s).def : 0; }
const char* GameSettings::Label(Setting s) { return s < Setting::Count ? R(s).label : ""; }
std::string GameSettings::StoreKey(Setting s) { return s < Setting::Count ? R(s).key : ""; }

// Every setting is listed and there is no default case, so a compiler can warn when a new one
// lacks its text.
std::string GameSettings::ValueText(Setting s) {
  const int v = Get(s);
  switch (s) {
    case Setting::MusicVolume:
    case Setting::EffectsVolume:
    case Setting::LookSensitivity:
      return std::to_string(v) + "%";
    case Setting::FieldOfView:
      return std::to_string(v) + " deg";
    case Setting::Quality:
      return v == 1 ? "Low" : v == 2 ? "High" : "Auto";
    case Setting::FullScreen:
      return v ? "Full screen" : "Window";
    case Setting::TextSize:
      return v ? "Large" : "Normal";
    case Setting::InvertLook:
    case Setting::Relaxed:
    case Setting::PauseInBackground:
      return v ? "On" : "Off";
    case Setting::Count:
      break;
  }
  return "";
}

KeyCode GameSettings::Binding(Action a) {
  if (a >= Action::Count) return KeyCode::None;
  // The default goes through StoredCode so that stored and default values take the same way back:
  // with nothing stored, Use reads 69, which gives E.
  const KeyCode k = FromStored(engine::PlayerPrefs::GetInt(A(a).key, StoredCode(A(a).def)));
  return k == KeyCode::None ? A(a).def : k;  // a damaged value falls back to the default
}

KeyCode GameSettings::DefaultBinding(Action a) { return a < Action::Count ? A(a).def : KeyCode::None; }
const char* GameSettings::ActionName(Action a) { return a < Action::Count ? A(a).name : ""; }
std::string GameSettings::StoreKey(Action a) { return a < Action::Count ? A(a).key : ""; }

// The checks run before anything is written, so a refused key leaves the old binding in place.
std::string GameSettings::Bind(Action a, KeyCode key) {
  if (a >= Action::Count) return "No such action";
  if (StoredCode(key) == 0) return "That key cannot be used";
  // Left Shift and the arrows do have stored codes, so the check above lets them through and they
  // need refusals of their own.
  if (key == KeyCode::LeftShift) return "Left Shift is kept for running";
  if (Between(key, KeyCode::UpArrow, KeyCode::RightArrow)) return "The arrow keys always walk";
  for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
    const auto other = static_cast<Action>(i);
    // Compares with the binding in effect, so an untouched default also counts as taken. The
    // action itself is skipped, so binding its present key again succeeds. Swapping two keys takes
    // a third, free key in between.
    if (other != a && Binding(other) == key) {
      return KeyName(key) + " is already used for " + ActionName(other);
    }
  }
  engine::PlayerPrefs::SetInt(A(a).key, StoredCode(key));
  ++g_version;
  ApplyWalkKeys();
  return "";
}

std::string GameSettings::KeyName(KeyCode k) {
  if (Between(k, KeyCode::A, KeyCode::Z)) return std::string(1, static_cast<char>('A' + Ord(k) - Ord(KeyCode::A)));
  if (Between(k, KeyCode::Alpha0, KeyCode::Alpha9)) {
    return std::string(1, static_cast<char>('0' + Ord(k) - Ord(KeyCode::Alpha0)));
  }
  // Function keys are numbered from 1, so F5 is 1 + 4.
  if (Between(k, KeyCode::F1, KeyCode::F12)) return "F" + std::to_string(1 + Ord(k) - Ord(KeyCode::F1));
  for (const KeyInfo& i : kNamedKeys) {
    if (i.key == k) return i.name;
  }
  return "?";
}

void GameSettings::ResetToDefaults() {
  for (int i = 0; i < static_cast<int>(Setting::Count); ++i) {
    const auto s = static_cast<Setting>(i);
    // A setting that was never stored already reads as its default, so no entry is created for it.
    if (engine::PlayerPrefs::HasKey(R(s).key)) Set(s, Default(s));
  }
  for (const ActionInfo& a : kActions) {
    // Written straight to the store, not through Bind. If Forward and Back had swapped W and S,
    // Bind would refuse W for Forward because Back still held it.
    if (engine::PlayerPrefs::HasKey(a.key)) engine::PlayerPrefs::SetInt(a.key, StoredCode(a.def));
  }
  // Covers the keys, which were written without Set, and moves the version on even when nothing
  // was stored.
  ++g_version;
  ApplyWalkKeys();
}

// A false flag leaves that part of the engine as it is and does not touch the stored value.
// Settings that are read where they are used, such as look speed and text size, need nothing here.
void GameSettings::ApplyAll(bool quality, bool window) {
  ApplyOne(Setting::MusicVolume);
  ApplyOne(Setting::EffectsVolume);
  if (quality) ApplyOne(Setting::Quality);
  if (window) ApplyOne(Setting::FullScreen);
  ApplyWalkKeys();
}

// The stored range of 25 to 300 percent gives a factor from 0.25 to 3.
float GameSettings::LookScale() { return static_cast<float>(Get(Setting::LookSensitivity)) / 100.0f; }
float GameSettings::TextScale() { return Get(Setting::TextSize) ? kLargeText : 1.0f; }
int GameSettings::Version() { return g_version; }
