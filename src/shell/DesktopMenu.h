// What the main menu adds on a desktop: Esc closes the level list, and a Quit button ends the game.
// In phone-style play (the mouse acting as a touch) the Quit button is hidden, as on a phone.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class DesktopMenu : public engine::Behaviour {
  ENGINE_TYPE(DesktopMenu, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> LevelPanel;
  engine::Ref<engine::GameObject> QuitButton;

  void Start() override;
  void Update() override;
  void Quit();

  static void Reflect(engine::TypeBuilder<DesktopMenu>& t);
};
