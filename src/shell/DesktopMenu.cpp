// DesktopMenu: Esc and Quit on the main menu.
#include "shell/DesktopMenu.h"

#include "platform/core/Registrar.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "shell/SettingsMenu.h"

using namespace engine;

// Ties Esc and the Quit button to the main menu: Reflect exposes both references and the Quit
// operation by name, Start sets the button's visibility once, and Update polls the key.
void DesktopMenu::Reflect(TypeBuilder<DesktopMenu>& t) {
  t.Field("LevelPanel", &DesktopMenu::LevelPanel)
      .Field("QuitButton", &DesktopMenu::QuitButton)
      .Operation("Quit", &DesktopMenu::Quit);
}

void DesktopMenu::Start() {
  if (GameObject* quit = QuitButton.Get()) quit->SetActive(!Input::MouseAsTouch());
}

void DesktopMenu::Update() {
  // An Esc press that SettingsMenu captures is ignored here, so it leaves the level list open.
  if (!Input::GetKeyDown(KeyCode::Escape) || SettingsMenu::Captures()) return;
  if (GameObject* list = LevelPanel.Get(); list && list->ActiveSelf()) list->SetActive(false);
}

void DesktopMenu::Quit() { Application::Quit(); }

BC_REGISTER(DesktopMenu)
