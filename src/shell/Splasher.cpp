// Splasher: delay, main menu, never sleep. The menu is read and its prefabs made while the splash
// shows, held back from switching in until the delay ends, so it is there the frame after.
#include "shell/Splasher.h"

#include "platform/core/Registrar.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneManager.h"
#include "shell/loading.h"

engine::Routine Splasher::DoSplash() {
  std::shared_ptr<engine::SceneLoadOperation> menu;
  if (loading::instance()) {
    menu = engine::SceneManager::LoadSceneAsync("MainMenu", engine::LoadSceneMode::Single);
    menu->SetAllowSceneActivation(false);
  }
  co_await engine::WaitForSeconds(Delay);
  if (loading* l = loading::instance()) {
    if (menu && !menu->Failed()) {
      l->StartCoroutine(l->Finish(menu));
    } else {
      l->StartCoroutine(l->Loader("MainMenu"));
    }
  }
  engine::Screen::SetNeverSleep(true);
}

BC_REGISTER(Splasher)
