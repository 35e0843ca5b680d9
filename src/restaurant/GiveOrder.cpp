// GiveOrder: handing the burger over.
#include "restaurant/GiveOrder.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/tween/Tweens.h"
#include "restaurant/AiHandler.h"
#include "restaurant/BurGerNowDeliver.h"
#include "restaurant/CookManager.h"
#include "restaurant/CookSponsor.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/OrderSystem.h"
#include "restaurant/PhysicsInteractor.h"

using namespace engine;

// Takes the burger box out of the player's hand and settles the waiting customer's order. Aiming
// at the counter offers PlaceBurger, which checks the hand and the order, stops the countdown and
// slides the box into place; the end of the slide reports the delivery, has the customer pay and
// resets the station. A delivery takes the counter off the interactable layer and hides its
// particles, and OnEnable restores both.
void GiveOrder::OnEnable() {
  if (!UI) UI = Ref<UIManager>(UIManager::Instance());
  if (!GameManager) GameManager = Ref<::GameManager>(::GameManager::Instance());
  GetGameObject().SetLayer(layers::kInteractable);
  hud::Show(particles, true);
}

void GiveOrder::PlaceObject() {
  if (UIManager* ui = UI.Get()) hud::Offer(ui->ActionButton, this, &GiveOrder::PlaceBurger);
}

void GiveOrder::PlaceBurger() {
  ::GameManager* gm = GameManager.Get();
  PhysicsInteractor* hands = gm ? gm->InteractorForRayCasting.Get() : nullptr;
  CategoryDefiner* held = hands ? hands->GetCurrentDataType.Get() : nullptr;
  Transform* carry = hands ? hands->ParentPos.Get() : nullptr;
  // The kind alone is not enough: the first child of the carry point must also have a
  // BurGerNowDeliver, since that child is what gets moved. A mismatch returns without a hint.
  if (!held || held->ObjectCategory != Category_Of_Object::Order || !carry || carry->ChildCount() == 0) return;
  Transform* box = carry->GetChild(0);
  if (!box->GetGameObject().GetComponent<BurGerNowDeliver>()) return;
  OrderSystem* orders = OrderSystem::instance();
  UIManager* ui = UI.Get();
  // A customer who walked out took the order with them: the box waits in the hand for the next one.
  if (!orders || !orders->WaitingForDelivery()) {
    if (ui) ui->HandleHint("Wait For The Customer To Order ");
    return;
  }
  // Leaving the interactable layer first keeps the aim ray from offering the counter again while
  // the box is still sliding.
  GetGameObject().SetLayer(layers::kDefault);
  if (ui) hud::Hide(ui->ActionButton);
  hud::Show(particles, false);
  Transform* place = BurgerPlace.Get();
  box->SetParent(place, true);
  box->GetGameObject().SetLayer(layers::kDefault);
  Ref<GameObject> boxRef(&box->GetGameObject());
  // The countdown stops now and not on landing; otherwise it could run out during the half-second
  // slide and send the customer away.
  orders->StopWaiting();
  // The callback captures just a handle to the box and looks the managers up again, so it does not
  // rely on this counter still existing.
  tween::LocalMove(*box, {0, 0, 0}, 0.5f).OnComplete([boxRef] {
    if (OrderSystem* o = OrderSystem::instance()) o->DeliveredCurrentOrder();
    GamePlayManager* g = GamePlayManager::Instance();
    if (!g) return;
    if (AiHandler* ai = g->Current_AiHandle.Get()) {
      ai->GiveCash();
      if (GameObject* timer = ai->Timer.Get()) timer->SetActive(false);
    }
    g->CurrentBurgerbox = boxRef;
    if (CookManager* cook = CookManager::Instance()) {
      if (CookSponsor* station = cook->Station()) station->ResetBurger();
    }
  });
}

void GiveOrder::Reflect(TypeBuilder<GiveOrder>& t) {
  t.Field("UI", &GiveOrder::UI)
      .Field("GameManager", &GiveOrder::GameManager)
      .Field("BurgerPlace", &GiveOrder::BurgerPlace)
      .Field("particles", &GiveOrder::particles)
      .Operation("PlaceBurger", &GiveOrder::PlaceBurger);
}

BC_REGISTER(GiveOrder)
