// The player's own settings: sound mix, looking, view, quality, window, text size, relaxed play,
// pausing in the background and the desktop keys. Each lives in the preference store under a
// "Settings." key of its own (none of the game's other keys starts so), is read wherever it is
// used and applied the moment it changes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/input/KeyCode.h"

class GameSettings {
 public:
  enum class Setting {
    MusicVolume,        // percent, 0..100 in tens
    EffectsVolume,      // percent, 0..100 in tens
    LookSensitivity,    // percent of the normal speed, 25..300
    InvertLook,         // 0 / 1: pushing up looks down
    FieldOfView,        // degrees, 50..90
    Quality,            // 0 automatic, 1 low, 2 high
    FullScreen,         // 0 window, 1 full screen
    TextSize,           // 0 normal, 1 large
    Relaxed,            // 0 / 1: customers wait as long as it takes
    PauseInBackground,  // 0 / 1: leaving the window pauses the game
    Count
  };
  // The desktop actions whose keys the player can change. The arrows always walk and left Shift
  // always runs, beside whatever is bound here.
  enum class Action { Forward, Back, Left, Right, Use, Place, Flip, Throw, Pause, Count };

  static int Get(Setting setting);
  // Clamps to the setting's range, stores and applies at once.
  static void Set(Setting setting, int value);
  // One step up (+1) or down (-1); switches and lists wrap round, amounts stop at their ends.
  static void Step(Setting setting, int direction);
  static int Default(Setting setting);
  static const char* Label(Setting setting);
  // What the panel shows: "70%", "On", "Large", "62°" ...
  static std::string ValueText(Setting setting);
  static std::string StoreKey(Setting setting);

  static engine::KeyCode Binding(Action action);
  static engine::KeyCode DefaultBinding(Action action);
  static const char* ActionName(Action action);
  static std::string StoreKey(Action action);
  // Binds `key` to `action`. Refused, with the reason as the result, when another action holds the
  // key or the key is one the game keeps for itself; an empty result means it was bound.
  static std::string Bind(Action action, engine::KeyCode key);
  // "E", "Space", "Right Shift", "F5" ...
  static std::string KeyName(engine::KeyCode key);

  // Every setting and key back to its default (stored and applied).
  static void ResetToDefaults();
  // Applies what is stored: the sound mix, the keys of the walking axes and, unless the command
  // line decided them for this run, the quality level and the window mode. Called when the game
  // starts and when a menu with the settings panel opens.
  static void ApplyAll(bool quality = true, bool window = true);

  // Read where they are used.
  static float LookScale();  // 1 at the default sensitivity
  static bool InvertLook() { return Get(Setting::InvertLook) != 0; }
  static bool Relaxed() { return Get(Setting::Relaxed) != 0; }
  static float TextScale();  // 1 normal, kLargeText large
  static constexpr float kLargeText = 1.25f;
  // Moves on with every change, so views can refresh only when something changed.
  static int Version();
};
