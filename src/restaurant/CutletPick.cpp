// CutletPick: taking pieces from a dispenser and giving them back.
#include "restaurant/CutletPick.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Math.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "restaurant/CookManager.h"
#include "restaurant/CookSponsor.h"
#include "restaurant/CutletBaking.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/OrderSystem.h"
#include "restaurant/PhysicsInteractor.h"
#include "restaurant/PickMe.h"

using namespace engine;

// Lets the player take the top piece of a stack: a copy goes into the hand while the real piece is
// hidden. Pick decides whether the HUD action button is offered, and a press runs PickThisObject.
// The stack is settled later by ReturnBack, which shows the hidden piece again, or by NowDestroy,
// which removes it. The hidden piece stays the last entry of Cutlets in between, so both methods
// find it there. OnEnable has to run before Pick and PickThisObject, which reach the managers only
// through the references stored here.
void CutletPick::OnEnable() {
  UI = Ref<UIManager>(UIManager::Instance());
  ManagerGame = Ref<GameManager>(GameManager::Instance());
  cookManager = Ref<CookManager>(CookManager::Instance());
  orderSystem = Ref<OrderSystem>(OrderSystem::instance());
}

bool CutletPick::OrderQueued() const {
  const OrderSystem* o = orderSystem.Get();
  return o && !o->OrderingTheSystem.empty();
}

void CutletPick::Pick(bool status) {
  GameManager* gm = ManagerGame.Get();
  PhysicsInteractor* hands = gm ? gm->InteractorForRayCasting.Get() : nullptr;
  const bool full = hands && hands->HandFull();
  // Returns before touching the button, so whatever it shows at that moment stays.
  if (full && !OrderQueued()) return;
  UIManager* ui = UI.Get();
  if (!ui) return;
  if (!status || !OrderQueued()) {
    hud::Hide(ui->ActionButton);
  } else {
    hud::Offer(ui->ActionButton, this, &CutletPick::PickThisObject);
  }
}

void CutletPick::PickThisObject() {
  GameManager* gm = ManagerGame.Get();
  PhysicsInteractor* hands = gm ? gm->InteractorForRayCasting.Get() : nullptr;
  Transform* carry = hands ? hands->ParentPos.Get() : nullptr;
  // Tested before the stack is touched, so a press with a full hand or no carry point hides
  // nothing.
  if (!carry || hands->HandFull()) return;
  // The piece is hidden but not popped, because ReturnBack and NowDestroy both work on the last
  // entry.
  if (!Cutlets.empty()) {
    if (GameObject* top = Cutlets.back().Get()) top->SetActive(false);
  }
  GameObject* templ = NewCutletInHand.Get();
  if (!templ) return;
  GameObject* copy = World::Current().Instantiate(*templ, carry->Position(), carry->Rotation(), carry);
  copy->SetActive(true);
  SpawnObjectInHand = Ref<GameObject>(copy);
  CategoryDefiner* kind = copy->GetComponent<CategoryDefiner>();
  Transform& t = copy->GetTransform();
  const Category_Of_Object category = kind ? kind->ObjectCategory : Category_Of_Object::UnDefined;
  if (category == Category_Of_Object::Cheese || category == Category_Of_Object::Spinach) {
    t.SetRotation(category == Category_Of_Object::Cheese ? math::Euler(90, 0, 0) : math::Euler(0, 0, 0));
    if (PickMe* p = copy->GetComponent<PickMe>()) p->GotPick = Ref<CutletPick>(this);
  } else if (category == Category_Of_Object::Cutlet) {
    // Hiding and showing the frying station re-runs its activation: back in play for this patty.
    if (GamePlayManager* g = GamePlayManager::Instance()) {
      if (GameObject* fry = g->FryingTrigger.Get()) {
        fry->SetActive(false);
        fry->SetActive(true);
      }
    }
    t.SetRotation(math::Euler(0, 0, -90));
    if (CutletBaking* b = copy->GetComponent<CutletBaking>()) b->PickerCutletOnly = Ref<CutletPick>(this);
  }
  // The choice goes by component, not by category: a copy with CutletBaking reports that
  // component's Definer, any other copy its own CategoryDefiner, which may be null. Dropper and
  // FryingMaker read this value to learn what is held.
  if (CutletBaking* b = copy->GetComponent<CutletBaking>()) {
    hands->GetCurrentDataType = b->Definer;
    b->CutletNeedsbaking();
  } else {
    hands->GetCurrentDataType = Ref<CategoryDefiner>(kind);
  }
  if (CookManager* cook = cookManager.Get()) {
    if (CookSponsor* station = cook->Station()) {
      // Clearing Picker while setting PickerCutlet leaves this dispenser as the one source the
      // station has on record from this pick.
      station->Picker.Reset();
      station->PickerCutlet = Ref<CutletPick>(this);
    }
  }
  if (UIManager* ui = UI.Get()) hud::Hide(ui->Throw);
}

// Nothing is added back to Cutlets, since the pick never removed the entry. With an empty list the
// layer is still reset and the hand copy still destroyed.
void CutletPick::ReturnBack() {
  if (!Cutlets.empty()) {
    if (GameObject* top = Cutlets.back().Get()) top->SetActive(true);
  }
  GetGameObject().SetLayer(layers::kInteractable);
  if (GameObject* copy = SpawnObjectInHand.Get()) World::Current().Destroy(copy);
}

void CutletPick::NowDestroy() {
  // With two pieces, the first call leaves one and keeps the dispenser; the second empties the
  // list and destroys the dispenser's object too. A null top entry is popped all the same, so it
  // cannot keep the dispenser in the scene.
  if (!Cutlets.empty()) {
    if (GameObject* top = Cutlets.back().Get()) World::Current().Destroy(top);
    Cutlets.pop_back();
  }
  if (Cutlets.empty()) World::Current().Destroy(&GetGameObject());
}

void CutletPick::Reflect(TypeBuilder<CutletPick>& t) {
  t.Field("Rb", &CutletPick::Rb)
      .Field("Definer", &CutletPick::Definer)
      .Field("Cutlets", &CutletPick::Cutlets)
      .Field("NewCutletInHand", &CutletPick::NewCutletInHand)
      .Operation("PickThisObject", &CutletPick::PickThisObject)
      .Operation("ReturnBack", &CutletPick::ReturnBack)
      .Operation("NowDestroy", &CutletPick::NowDestroy);
}

BC_REGISTER(CutletPick)
