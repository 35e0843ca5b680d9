// FryingMaker: the pan.
#include "restaurant/FryingMaker.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Collider.h"
#include "restaurant/CookManager.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/PhysicsInteractor.h"

using namespace engine;

// Switches the frying station between free and busy. OnEnable makes it free: interactable layer,
// collider on, highlight shown. StartFrying then offers the action button, and a press runs
// StartCooking, which passes the pan position to CookManager and takes the station off the
// interactable layer. It stays that way until OnEnable runs again.
void FryingMaker::OnEnable() {
  UI = Ref<UIManager>(UIManager::Instance());
  ManagerGame = Ref<GameManager>(GameManager::Instance());
  GetGameObject().SetLayer(layers::kInteractable);
  if (Collider* c = GetGameObject().GetComponent<Collider>()) c->SetEnabled(true);
  hud::Show(Particles, true);
}

void FryingMaker::StartFrying(bool status) {
  // A false status leaves the button as it is; hiding it is not done here.
  if (!status) return;
  if (UIManager* ui = UI.Get()) hud::Offer(ui->ActionButton, this, &FryingMaker::StartCooking);
}

void FryingMaker::StartCooking() {
  GameManager* gm = ManagerGame.Get();
  PhysicsInteractor* hands = gm ? gm->InteractorForRayCasting.Get() : nullptr;
  CategoryDefiner* held = hands ? hands->GetCurrentDataType.Get() : nullptr;
  UIManager* ui = UI.Get();
  // The recorded kind alone is not enough: the hand must also be full. A non-null held implies a
  // non-null hands, so the last test can use it directly. A refused press only gives the hint, and
  // the station stays free.
  if (!held || held->ObjectCategory != Category_Of_Object::Cutlet || !hands->HandFull()) {
    if (ui) ui->HandleHint(" Pick Up the Patty Meat First ");
    return;
  }
  hud::Show(Particles, false);
  if (CookManager* cook = CookManager::Instance()) cook->StartItForBaking(Positions.Get());
  if (ui) hud::Hide(ui->ActionButton);
  GetGameObject().SetLayer(layers::kDefault);
}

void FryingMaker::Reflect(TypeBuilder<FryingMaker>& t) {
  t.Field("Positions", &FryingMaker::Positions)
      .Field("Particles", &FryingMaker::Particles)
      .Operation("StartCooking", &FryingMaker::StartCooking);
}

BC_REGISTER(FryingMaker)
