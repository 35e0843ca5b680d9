// PickMe: taking a small item, sending it home, using it up.
#include "restaurant/PickMe.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "restaurant/CookManager.h"
#include "restaurant/CookSponsor.h"
#include "restaurant/CutletPick.h"
#include "restaurant/Carrying.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/PhysicsInteractor.h"

using namespace engine;

namespace {
// Moves a small item between its home spot and the player's hand. Pick offers PickThisObject while
// the hand is empty; once taken, the item leaves the hand through ReturnBack, which sends it home
// unused, or DontneedAnymore, which may count a use. The layer follows the state, held in the hand
// and interactable at home, so the aim ray offers only items that are not being carried.
PhysicsInteractor* Hands(const Ref<GameManager>& gm) {
  GameManager* g = gm.Get();
  return g ? g->InteractorForRayCasting.Get() : nullptr;
}
}  // namespace

void PickMe::OnEnable() {
  UI = Ref<UIManager>(UIManager::Instance());
  ManagerGame = Ref<GameManager>(GameManager::Instance());
  ManagerCooking = Ref<CookManager>(CookManager::Instance());
}

void PickMe::Pick(bool status) {
  PhysicsInteractor* hands = Hands(ManagerGame);
  // A full hand leaves the action button untouched for either status, so an item in view cannot
  // replace another object's offer.
  if (hands && hands->HandFull()) return;
  UIManager* ui = UI.Get();
  if (!ui) return;
  if (!status) {
    hud::Hide(ui->ActionButton);
  } else {
    hud::Offer(ui->ActionButton, this, &PickMe::PickThisObject);
  }
}

void PickMe::PickThisObject() {
  PhysicsInteractor* hands = Hands(ManagerGame);
  if (!hands || !hands->ParentPos) return;
  Transform& me = GetTransform();
  // Becoming a child of the carry point is what makes HandFull true.
  me.SetParent(hands->ParentPos.Get(), true);
  // Kinematic, so that gravity and collisions do not pull the item out of the hand.
  if (Rigidbody* rb = Rb.Get()) rb->SetIsKinematic(true);
  me.SetLocalPosition({0, 0, 0});
  carrying::SetSolid(GetGameObject(), false);
  hands->GetCurrentDataType = Definer;
  // The burger station sends this item home if it is the wrong one.
  if (CookManager* cook = ManagerCooking.Get()) {
    if (CookSponsor* station = cook->Station()) {
      // The station is given one kind of picked item at a time, so the cutlet reference is cleared
      // as this one is set.
      station->Picker = Ref<PickMe>(this);
      station->PickerCutlet.Reset();
    }
  }
  GetGameObject().SetLayer(layers::kHeld);
  if (UIManager* ui = UI.Get()) hud::Hide(ui->Throw);
}

void PickMe::ReturnBack() {
  // Done before the home test: an item without a home stays where it is but still becomes solid
  // and interactable again.
  carrying::SetSolid(GetGameObject(), true);
  Transform* home = DefaultPosition.Get();
  if (home) {
    Transform& me = GetTransform();
    me.SetParent(home, true);
    // The item glides home in half a second, while its rotation is set at once.
    tween::LocalMove(me, {0, 0, 0}, 0.5f);
    me.SetRotation(home->Rotation());
  }
  GetGameObject().SetLayer(layers::kInteractable);
  if (CutletPick* stack = GotPick.Get()) stack->ReturnBack();
}

void PickMe::DontneedAnymore() {
  // The station has taken it out of the hand, counted or not.
  carrying::SetSolid(GetGameObject(), true);
  // An uncounted item is not moved and its layer is not changed here.
  if (!makeIncreaser) return;
  usage += 1;
  // With TotalUsage 4, uses one to three send the item home and the fourth destroys it.
  if (usage >= TotalUsage) {
    World::Current().Destroy(&GetGameObject());
    return;
  }
  if (Transform* home = DefaultPosition.Get()) {
    Transform& me = GetTransform();
    me.SetParent(home, true);
    me.SetPositionAndRotation(home->Position(), home->Rotation());
  }
  GetGameObject().SetLayer(layers::kInteractable);
}

void PickMe::Reflect(TypeBuilder<PickMe>& t) {
  t.Field("makeIncreaser", &PickMe::makeIncreaser)
      .Field("Definer", &PickMe::Definer)
      .Field("DefaultPosition", &PickMe::DefaultPosition)
      .Field("usage", &PickMe::usage)
      .Field("TotalUsage", &PickMe::TotalUsage)
      .Field("Rb", &PickMe::Rb)
      .Operation("PickThisObject", &PickMe::PickThisObject)
      .Operation("ReturnBack", &PickMe::ReturnBack)
      .Operation("DontneedAnymore", &PickMe::DontneedAnymore);
}

BC_REGISTER(PickMe)
