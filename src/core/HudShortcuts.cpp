// HudShortcuts: keys to HUD buttons.
#include "core/HudShortcuts.h"

#include "core/Fading.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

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
  if (Input::GetKeyDown(KeyCode::Escape)) {
    GameObject* pause = ui->PausePanel.Get();
    if (pause && pause->ActiveSelf()) {
      ui->Resume();
    } else if (Time::TimeScale() > 0) {
      ui->Pause();
    }
    return;
  }
  if (ui->isFocus) return;
  if (Input::GetKeyDown(KeyCode::E)) PressIfShown(ui->ActionButton);
  if (Input::GetKeyDown(KeyCode::R)) PressIfShown(ui->PlaceObjects);
  if (Input::GetKeyDown(KeyCode::F)) PressIfShown(ui->Flipper);
  if (Input::GetKeyDown(KeyCode::Q)) PressIfShown(ui->Throw);
}

BC_REGISTER(HudShortcuts)
