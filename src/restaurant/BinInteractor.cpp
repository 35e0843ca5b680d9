// BinInteractor: taking, refusing and swallowing what the player throws in.
#include "restaurant/BinInteractor.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "restaurant/CutletBaking.h"
#include "restaurant/CutletPick.h"
#include "restaurant/Carrying.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/GetPicker.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/PhysicsInteractor.h"
#include "restaurant/PickMe.h"

using namespace engine;

void BinInteractor::OnEnable() { StartCoroutine(LookUpLater()); }

// The lookups wait 1.5 s after the bin is enabled. Until then UI is empty, so DestroyIt offers
// nothing; code here that uses UI has to check it for null.
Routine BinInteractor::LookUpLater() {
  co_await WaitForSeconds(1.5f);
  InteractingOfPhysics = Ref<PhysicsInteractor>(PhysicsInteractor::Instance());
  UI = Ref<UIManager>(UIManager::Instance());
}

// Both changes are undone in OnCollisionEnter once the thrown thing lands.
void BinInteractor::MakeTarget() {
  GetGameObject().SetLayer(layers::kInteractable);
  hud::Show(Renderers, true);
}

void BinInteractor::DestroyIt(GameObject* item) {
  UIManager* ui = UI.Get();
  if (!item || !ui) return;
  hud::Hide(ui->Throw);
  Button* action = ui->ActionButton.Get();
  if (!action) return;
  action->GetGameObject().SetActive(true);
  // The action button is shared and the offer can be made again and again while the player aims,
  // so earlier listeners are cleared first. Otherwise one press would run several throws, or an
  // action left by another object.
  action->onClick.RemoveAllListeners();
  // Both are held as Refs because the press comes later. If the bin is gone nothing runs, and if
  // the item is gone HelpDestroyTheObjects gets null and returns.
  Ref<BinInteractor> self(this);
  Ref<GameObject> what(item);
  action->onClick.AddListener([self, what] {
    if (BinInteractor* bin = self.Get()) bin->HelpDestroyTheObjects(what.Get());
  });
}

// The checks run in order and the first match decides. A box that still has items is refused with
// a hint only, loose items and cutlets are also sent back, and whatever matches none of these is
// thrown.
void BinInteractor::HelpDestroyTheObjects(GameObject* Obj) {
  UIManager* ui = UI.Get();
  if (!Obj) return;
  GetPicker* box = Obj->GetComponent<GetPicker>();
  if (ui) hud::Hide(ui->ActionButton);
  auto refuse = [ui](const char* hint) {
    if (ui) ui->HandleHint(hint);
  };
  if (box && !box->ObjectsToPlace.empty()) {
    refuse(" you Cannot Throw it, It still has Items In it ");
  } else if (PickMe* item = Obj->GetComponent<PickMe>()) {
    refuse(" You cannot through this item ");
    item->ReturnBack();
  } else if (CutletPick* piece = Obj->GetComponent<CutletPick>()) {
    refuse(" You cannot through this item ");
    piece->ReturnBack();
  } else if (CutletBaking* patty = Obj->GetComponent<CutletBaking>()) {
    refuse(" You cannot through this item ");
    // A patty does not go back by itself; the stack it refers to is sent back instead.
    if (CutletPick* stack = patty->PickerCutletOnly.Get()) stack->ReturnBack();
  } else {
    // Into the bin: it is destroyed when it lands (OnCollisionEnter).
    Obj->GetTransform().SetParent(nullptr, true);
    carrying::SetSolid(*Obj, true);
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player.Get() : nullptr;
    // The throw follows the player's facing direction, not the line to the bin. Without a player
    // the object's own forward is used.
    const Vector3 forward = player ? player->GetTransform().Forward() : Obj->GetTransform().Forward();
    Rigidbody* rb = Obj->GetComponent<Rigidbody>();
    if (box) {
      box->ChangeAllObjectsLayers();
      if (rb) {
        // A kinematic body does not respond to forces, so this has to be switched off before the
        // impulse is added.
        rb->SetIsKinematic(false);
        rb->AddForce(forward * 10.0f, ForceMode::Impulse);
      }
      // Arms OnCollisionEnter, which ignores every contact until something has been thrown.
      HandleIt = true;
      if (ui) hud::Hide(ui->Throw);
      // The box leaves the coordinator's list at the throw, before it lands, so its marker is not
      // shown again with the others.
      DisbleAll(box);
    } else {
      if (rb) {
        rb->SetIsKinematic(false);
        rb->AddForce(forward * 20.0f, ForceMode::Impulse);
      }
      HandleIt = true;
      if (ui) hud::Hide(ui->Throw);
    }
    // OnCollisionEnter accepts only the interactable and held layers, so the thrown object must be
    // on one of them to be destroyed.
    Obj->SetLayer(layers::kInteractable);
    // A throw shows no hint, so it skips FinishIt, which is there to clear the hint of a refusal
    // after a second.
    return;
  }
  StartCoroutine(FinishIt());
}

Routine BinInteractor::FinishIt() {
  co_await WaitForSeconds(1.0f);
  if (UIManager* ui = UI.Get()) ui->DisableHint();
}

void BinInteractor::DisbleAll(GetPicker* definer) {
  GamePlayManager* g = GamePlayManager::Instance();
  if (!g) return;
  auto& boxes = g->PickersGot;
  // Removes every entry that refers to this box. The loop after it skips references whose box no
  // longer exists.
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [definer](const Ref<GetPicker>& p) { return p.SameTarget(definer); }),
              boxes.end());
  for (const Ref<GetPicker>& p : boxes) {
    if (GetPicker* box = p.Get()) hud::Show(box->Hud, true);
  }
}

void BinInteractor::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  // A contact counts only after a throw, and the layer test below keeps the bin from destroying
  // things such as the floor or walls that sit on other layers.
  if (!HandleIt || !other) return;
  if (other->Layer() != layers::kInteractable && other->Layer() != layers::kHeld) return;
  GetGameObject().SetLayer(layers::kDefault);
  hud::Show(Renderers, false);
  World::Current().Destroy(other);
  // Disarmed after the first accepted hit, so further contacts destroy nothing until the next
  // throw.
  HandleIt = false;
}

void BinInteractor::Reflect(TypeBuilder<BinInteractor>& t) {
  t.Field("HandleIt", &BinInteractor::HandleIt)
      .Field("Renderers", &BinInteractor::Renderers)
      .Operation("HelpDestroyTheObjects", &BinInteractor::HelpDestroyTheObjects)
      .Operation("DisbleAll", &BinInteractor::DisbleAll)
      .Operation("MakeTarget", &BinInteractor::MakeTarget);
}

BC_REGISTER(BinInteractor)
