// Splasher: delay, main menu, never sleep.
#include "shell/Splasher.h"

#include "platform/core/Registrar.h"
#include "platform/device/Screen.h"
#include "shell/loading.h"

engine::Routine Splasher::DoSplash() {
  co_await engine::WaitForSeconds(Delay);
  if (loading* l = loading::instance()) l->StartCoroutine(l->Loader("MainMenu"));
  engine::Screen::SetNeverSleep(true);
}

BC_REGISTER(Splasher)
