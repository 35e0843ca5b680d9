// HudShortcuts: keys to HUD buttons.
#include "core/HudShortcuts.h"

#include "core/Fading.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "shell/GameSettings.h"
#include "shell/SettingsMenu.h"

using namespace engine;

namespace {
void PressIfShown(const Ref<Button>& button) {
  Button* b = button.Get();
  if (b && b->GetGameObject().ActiveInHierarchy() && b->IsInteractable()) b->onClick.Invoke();
}
}  // namespace

bool HudShortcuts::Blocked(const UIManager& ui) {
  // A scene switch under way: pausing now would carry a frozen clock into the next scene.
  if (ui.operation && !ui.operation->IsDone()) return true;
  if (GameObject* loading = ui.Loading.Get(); loading && loading->ActiveInHierarchy()) return true;
  // A fade running: its cover takes every touch, so the keys wait for it as the buttons do.
  if (Fading* f = Fading::Instance()) {
    if (PanelGroup* cover = f->Fader.Get(); cover && cover->GetGameObject().ActiveInHierarchy() && cover->blocksRaycasts) {
      return true;
    }
  }
  return false;
}

void HudShortcuts::Update() {
  UIManager* ui = UIManager::Instance();
  if (!ui || Blocked(*ui)) return;
  // The settings panel has the keys while it is open.
  if (SettingsMenu::Captures()) return;
  using Act = GameSettings::Action;
  auto key = [](Act a) { return Input::GetKeyDown(GameSettings::Binding(a)); };
  auto pad = [](GamepadButton b) { return Input::GetGamepadButtonDown(b); };
  if (key(Act::Pause) || pad(GamepadButton::Start)) {
    GameObject* pause = ui->PausePanel.Get();
    if (pause && pause->ActiveSelf()) {
      ui->Resume();
    } else if (Time::TimeScale() > 0) {
      ui->Pause();
    }
    return;
  }
  if (ui->isFocus) return;
  if (key(Act::Use)) PressIfShown(ui->ActionButton);
  if (key(Act::Place)) PressIfShown(ui->PlaceObjects);
  if (key(Act::Flip)) PressIfShown(ui->Flipper);
  if (key(Act::Throw)) PressIfShown(ui->Throw);
  // On a frozen game the pad's face buttons work the menu on screen instead (MenuNavigator).
  if (Time::TimeScale() == 0) return;
  if (pad(GamepadButton::A)) PressIfShown(ui->ActionButton);
  if (pad(GamepadButton::X)) PressIfShown(ui->PlaceObjects);
  if (pad(GamepadButton::Y)) PressIfShown(ui->Flipper);
  if (pad(GamepadButton::B)) PressIfShown(ui->Throw);
}

BC_REGISTER(HudShortcuts)
