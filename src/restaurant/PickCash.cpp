// PickCash: the payment.
#include "restaurant/PickCash.h"

#include "core/AllEventContainer.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "restaurant/AiHandler.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/OrderSystem.h"
#include "shell/PrefKeys.h"

using namespace engine;

// Turns the cash on the counter into one payment. While the player aims at it, Pick offers
// DestroyCash on the action button; DestroyCash updates the tallies, the stored cash and the HUD,
// sends the customer out and starts BringNextorder. That routine runs on the cash itself, so the
// object is first only hidden and is destroyed as the routine's last step.
void PickCash::OnEnable() {
  UI = Ref<UIManager>(UIManager::Instance());
  Manager_G = Ref<GameManager>(GameManager::Instance());
}

void PickCash::Pick(bool status) {
  UIManager* ui = UI.Get();
  // A false status needs no answer here, since PhysicsInteractor hides the button when it releases
  // the role. The paid_ test keeps the offer from returning while the hidden cash still exists.
  if (status && ui && !paid_) hud::Offer(ui->ActionButton, this, &PickCash::DestroyCash);
}

void PickCash::DestroyCash() {
  CategoryDefiner* kind = Definer.Get();
  if (!kind || kind->ObjectCategory != Category_Of_Object::cash) return;
  // A second press before the cash is gone must not pay twice.
  if (paid_) return;
  paid_ = true;
  // Off the interactable layer, the aim ray no longer asks this object for its roles.
  GetGameObject().SetLayer(layers::kDefault);
  if (engine::Outline* o = Outline.Get()) o->SetEnabled(false);
  hud::Show(Hud, false);
  OrderSystem* orders = OrderSystem::instance();
  GamePlayManager* g = GamePlayManager::Instance();
  if (orders) {
    // The two counts differ after a walk-out: two payments and one walk-out leave 1 here but 2 in
    // Served.
    orders->CurrentOrderIsGoinOn += 1;
    orders->CountPayment();
  }
  PrefKeys::Add(PrefKeys::Cash, 100);
  UIManager* ui = UI.Get();
  if (ui) {
    hud::Hide(ui->ActionButton);
    ui->CashGot += 100;
    if (Text* counter = ui->CustomerCounnterText.Get(); counter && orders) {
      counter->SetText("<color=cyan> Customers Dealth: </color><color=green>" + std::to_string(orders->CurrentOrderIsGoinOn) +
                       "</color> / " + std::to_string(orders->TotalCanBeTake));
    }
  }
  if (g) {
    if (GameObject* box = g->CurrentBurgerbox.Get()) World::Current().Destroy(box);
    hud::Show(g->FinalCounterTrigger, false);
    if (AiHandler* ai = g->Current_AiHandle.Get()) ai->ExitFromShop();
    StartCoroutine(BringNextorder(g));
  }
  for (MeshRenderer* r : GetGameObject().GetComponentsInChildren<MeshRenderer>()) r->SetEnabled(false);
}

Routine PickCash::BringNextorder(GamePlayManager* g_PlayManager) {
  // Wrapped before the wait, so a manager destroyed during the 0.1 s reads as empty instead of
  // dangling.
  Ref<GamePlayManager> g(g_PlayManager);
  co_await WaitForSeconds(0.1f);
  if (!OrderSystem::instance() || !AllEventContainer::instance()) co_return;
  if (GamePlayManager* gm = g.Get()) gm->Ai_Generator();
  if (OrderSystem* orders = OrderSystem::instance()) {
    orders->GetDataFromCurrentAi();
    // The tally was raised in DestroyCash, so the rule already sees this payment.
    orders->ApplyDayRule();
  }
  World::Current().Destroy(&GetGameObject());
}

void PickCash::Reflect(TypeBuilder<PickCash>& t) {
  t.Field("Definer", &PickCash::Definer)
      .Field("Outline", &PickCash::Outline)
      .Field("Hud", &PickCash::Hud)
      .Operation("DestroyCash", &PickCash::DestroyCash);
}

BC_REGISTER(PickCash)
