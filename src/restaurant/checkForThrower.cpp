// checkForThrower: the throw button in no-throw zones.
#include "restaurant/checkForThrower.h"

#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Collider.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"

using namespace engine;

// Hides the throw button when an object on the held layer enters the trigger and decides on its
// exit whether to show it again; objects on other layers are ignored.
void checkForThrower::OnTriggerEnter(Collider& other) {
  if (other.GetGameObject().Layer() != layers::kHeld) return;
  if (UIManager* ui = UIManager::Instance()) hud::Hide(ui->Throw);
}

void checkForThrower::OnTriggerExit(Collider& other) {
  if (other.GetGameObject().Layer() != layers::kHeld) return;
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  GamePlayManager* g = GamePlayManager::Instance();
  // Without a gameplay manager the service counts as not started, so the button returns.
  hud::Show(ui->Throw, !(g && g->CustomerStartedToCome));
}

BC_REGISTER(checkForThrower)
