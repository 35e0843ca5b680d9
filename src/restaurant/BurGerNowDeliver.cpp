// BurGerNowDeliver: taking the box.
#include "restaurant/BurGerNowDeliver.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "restaurant/CookManager.h"
#include "restaurant/CookSponsor.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/PhysicsInteractor.h"

using namespace engine;

// Both references are looked up anew each time the box is enabled.
void BurGerNowDeliver::OnEnable() {
  UI = Ref<UIManager>(UIManager::Instance());
  ManagerG = Ref<GameManager>(GameManager::Instance());
}

// Only a true status does anything: it puts DeliverTheOrder on the action button. A false one does
// not withdraw the offer here.
void BurGerNowDeliver::Pick(bool status) {
  UIManager* ui = UI.Get();
  if (status && ui) hud::Offer(ui->ActionButton, this, &BurGerNowDeliver::DeliverTheOrder);
}

void BurGerNowDeliver::DeliverTheOrder() {
  CategoryDefiner* kind = Category.Get();
  // All the checks come before the first change, so a press that cannot be carried out leaves the
  // box, the station and the counter as they were.
  if (!kind || kind->ObjectCategory != Category_Of_Object::Order) return;
  GameManager* gm = ManagerG.Get();
  PhysicsInteractor* hands = gm ? gm->InteractorForRayCasting.Get() : nullptr;
  Transform* carry = hands ? hands->ParentPos.Get() : nullptr;
  // One thing at a time: the box waits on the station while the hand is full.
  if (!carry || hands->HandFull()) return;
  // Records what the hand now carries, using this box's category.
  hands->GetCurrentDataType = Category;
  Transform& t = GetTransform();
  t.SetParent(carry, true);
  // The box is moved to the hand's position but given a fixed world rotation, so it does not take
  // on the hand's tilt when picked up.
  t.SetPositionAndRotation(carry->Position(), Quaternion(1, 0, 0, 0));
  GetGameObject().SetLayer(layers::kHeld);
  UIManager* ui = UI.Get();
  if (ui) ui->HandleHint("Place Order On counter ");
  if (CookManager* cook = CookManager::Instance()) {
    // The station is switched off as soon as the box is taken, and the delivery counter's trigger
    // is shown just below.
    if (CookSponsor* station = cook->Station()) station->GetGameObject().SetActive(false);
  }
  if (GamePlayManager* g = GamePlayManager::Instance()) hud::Show(g->FinalCounterTrigger, true);
  StartCoroutine(HideHintAfter(2.0f));
  if (ui) hud::Hide(ui->Throw);
}

Routine BurGerNowDeliver::HideHintAfter(float seconds) {
  co_await WaitForSeconds(seconds);
  // UI is looked up again after the wait, since it may have gone in the meantime.
  if (UIManager* ui = UI.Get()) ui->DisableHint();
}

void BurGerNowDeliver::Reflect(TypeBuilder<BurGerNowDeliver>& t) {
  t.Field("Category", &BurGerNowDeliver::Category).Operation("DeliverTheOrder", &BurGerNowDeliver::DeliverTheOrder);
}

BC_REGISTER(BurGerNowDeliver)
