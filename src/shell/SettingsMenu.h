// The settings panel of the main menu and of the pause window: a row per setting with its value
// and two arrows, a key per desktop action (click, then press the new key), a line for messages
// and "reset to defaults". Every change is stored and applied at once (GameSettings).
//
// While the panel is open it has the keyboard to itself: Esc (or the pad's B) closes it, or
// cancels a key that is being changed, and the HUD's keys wait.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"
#include "shell/GameSettings.h"

class SettingsMenu : public engine::Behaviour {
  ENGINE_TYPE(SettingsMenu, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> Panel;
  std::vector<engine::Ref<engine::Text>> Values;  // in GameSettings::Setting order
  std::vector<engine::Ref<engine::Text>> Keys;    // in GameSettings::Action order
  engine::Ref<engine::Text> Message;

  SettingsMenu();
  ~SettingsMenu() override;
  SettingsMenu(const SettingsMenu&) = delete;
  SettingsMenu& operator=(const SettingsMenu&) = delete;

  void Awake() override;
  void Update() override;

  void Open();
  void Close();
  void Next(int setting);
  void Previous(int setting);
  // Waits for the next key to bind to the action; asked again for the same action, cancels.
  void Rebind(int action);
  void ResetToDefaults();

  bool IsOpen() const;
  // The action waiting for its new key, or -1.
  int Listening() const { return listening_; }
  // True while any settings panel is open, and in the frame one closed (its Esc is spent).
  static bool Captures();

  static void Reflect(engine::TypeBuilder<SettingsMenu>& t);

 private:
  void Refresh();
  void Say(const std::string& text);
  int listening_ = -1;
  int shownVersion_ = -1;
};
