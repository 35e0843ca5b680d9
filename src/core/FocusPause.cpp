// FocusPause: the pause window on focus loss and app pause.
#include "core/FocusPause.h"

#include "core/HudShortcuts.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "shell/GameSettings.h"

using namespace engine;

void FocusPause::OnApplicationFocus(bool focused) {
  if (!focused) PauseForBackground();
}

void FocusPause::OnApplicationPause(bool paused) {
  if (paused) PauseForBackground();
}

bool FocusPause::PauseForBackground() {
  if (!GameSettings::Get(GameSettings::Setting::PauseInBackground)) return false;
  UIManager* ui = UIManager::Instance();
  // Already frozen (paused, a day's outcome on screen), or a switch or fade under way: nothing to do.
  if (!ui || Time::TimeScale() == 0 || HudShortcuts::Blocked(*ui)) return false;
  GameObject* pause = ui->PausePanel.Get();
  if (!pause) return false;
  pause->SetActive(true);
  Time::SetTimeScale(0);
  return true;
}

BC_REGISTER(FocusPause)
