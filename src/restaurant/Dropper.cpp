// Dropper: unpacking a box onto its shelf, and the start of the service.
#include "restaurant/Dropper.h"

#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "restaurant/BinInteractor.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/GetPicker.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/ObjectPlacer.h"
#include "restaurant/OrderSystem.h"
#include "restaurant/PhysicsInteractor.h"
#include "restaurant/PickMe.h"

#include <string>

using namespace engine;

namespace {
// Moves items one by one from a held box to shelf slots and starts the customer service once the
// shelves are full. PlaceObject offers the place button when the held kind matches the slot, and a
// press runs GetFromTheChilds, which swaps the box's next item for a copy of the holder's
// template. The box's last item leads on to CheckIfAllGotPlaced. PlaceObject does nothing until
// LookUpLater has stored its references, 1.5 seconds after Start. At gives null for an index
// outside a list, so slots with missing scene entries are passed over.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].Get() : nullptr;
}
}  // namespace

void Dropper::Start() { StartCoroutine(LookUpLater()); }

Routine Dropper::LookUpLater() {
  co_await WaitForSeconds(1.5f);
  InteractorPhyscis = Ref<PhysicsInteractor>(PhysicsInteractor::Instance());
  UI = Ref<UIManager>(UIManager::Instance());
}

void Dropper::PlaceObject() {
  UIManager* ui = UI.Get();
  PhysicsInteractor* hands = InteractorPhyscis.Get();
  if (!ui || !hands) return;
  CategoryDefiner* held = hands->GetCurrentDataType.Get();
  // An empty hand only hides the button. Holding another kind also clears its listeners, so an
  // earlier offer cannot stay attached to it.
  if (!held) {
    hud::Hide(ui->PlaceObjects);
  } else if (held->ObjectCategory == DropObject.DroperCategory) {
    hud::Offer(ui->PlaceObjects, this, &Dropper::GetFromTheChilds);
  } else {
    hud::Hide(ui->PlaceObjects);
    hud::ClearListeners(ui->PlaceObjects);
  }
}

void Dropper::GetFromTheChilds() {
  UIManager* ui = UI.Get();
  PhysicsInteractor* hands = InteractorPhyscis.Get();
  ObjectPlacer* placer = ObjectPlacer::Instance();
  CategoryDefiner* held = hands ? hands->GetCurrentDataType.Get() : nullptr;
  GetPicker* box = held ? held->GetComponent<GetPicker>() : nullptr;
  if (!box || !placer) return;
  // A box that is already empty only takes the button away; it does not mark a holder full a
  // second time.
  if (box->ObjectsToPlace.empty()) {
    if (ui) hud::Hide(ui->PlaceObjects);
    return;
  }
  // Every holder of this kind scanned on the way loses this slot's aim targets, so each slot takes
  // one item and the next item needs the next slot.
  CategoryHolder* holder = nullptr;
  for (CategoryHolder& h : placer->HoldingTheCategories) {
    if (h.ObjectCategory != DropObject.DroperCategory) continue;
    Collider* slotTarget = At(h.Colliders, Index);
    if (slotTarget) slotTarget->GetGameObject().SetLayer(layers::kDefault);
    if (Collider* own = Colliders.Get()) own->SetEnabled(false);
    if (slotTarget) slotTarget->SetEnabled(false);
    // With Placing_Increaser at 3, a holder with 3 positions is passed over and one with 4 is
    // taken. The first that fits ends the scan.
    if (Placing_Increaser < static_cast<int>(h.PositionToHoldThem.size())) {
      holder = &h;
      break;
    }
  }
  // The box still has all its items here, because the erase comes further down.
  if (!holder) return;
  GameObject* item = box->ObjectsToPlace.front().Get();
  Transform* anchor = At(holder->PositionToHoldThem, Index);
  // The entry is dropped even when its reference is null, so a dead entry uses up one press and
  // cannot block the rest of the box.
  box->ObjectsToPlace.erase(box->ObjectsToPlace.begin());
  if (MeshRenderer* ghost = At(holder->Renders, Index)) ghost->SetEnabled(false);
  if (item) item->SetActive(false);
  GameObject* templ = holder->Objects_To_Instantiate.Get();
  if (templ && anchor) {
    GameObject* copy = World::Current().Instantiate(*templ, anchor);
    Transform& t = copy->GetTransform();
    // The copy is a child of the anchor, so local zero is the anchor itself. It starts where the
    // box item was and glides there in a quarter of a second; without an item it starts at the
    // anchor and has no way to go.
    t.SetPosition(item ? item->GetTransform().Position() : anchor->Position());
    tween::LocalMove(t, {0, 0, 0}, 0.25f);
    t.SetRotation(anchor->Rotation());
    if (PickMe* p = copy->GetComponent<PickMe>()) p->DefaultPosition = SpawnPos;
    copy->SetActive(true);
  }
  if (!box->ObjectsToPlace.empty()) return;

  // The box is empty: its shelf is full, and it has to go into the bin.
  if (ui) hud::Hide(ui->PlaceObjects);
  // Fullness is taken from the box running out, not from counting filled slots. The flag must be
  // set before the check below reads it, or the last shelf would never start the service.
  holder->HasAllItems = true;
  CheckIfAllGotPlaced(placer);
  if (BinInteractor* bin = placer->Interactorbin.Get()) bin->MakeTarget();
  placer->DisableAllRenders();
  if (ui) ui->Display_Helper_Text("The Box Is Empty, Throw it In the Bin ");
  hud::Show(box->Trigger, false);
  if (ui) hud::Hide(ui->Throw);
}

void Dropper::CheckIfAllGotPlaced(ObjectPlacer* ObjectPlacing) {
  if (!ObjectPlacing) return;
  for (const CategoryHolder& h : ObjectPlacing->HoldingTheCategories) {
    // One holder that is not full ends the check, whatever its kind.
    if (!h.HasAllItems) return;
  }
  GamePlayManager* g = GamePlayManager::Instance();
  // The service starts once per scene, whatever fills a shelf again later.
  if (g && g->CustomerStartedToCome) return;
  // Falls back to the singleton, since UI stays empty until LookUpLater has run.
  UIManager* ui = UI ? UI.Get() : UIManager::Instance();
  OrderSystem* orders = OrderSystem::instance();
  if (ui) {
    hud::Show(ui->CutomerPanel, true);
    if (Text* counter = ui->CustomerCounnterText.Get(); counter && orders) {
      counter->SetText("<color=cyan> Customers Dealt: </color><color=green>" +
                       std::to_string(orders->CurrentOrderIsGoinOn) + "</color> / " +
                       std::to_string(orders->TotalCanBeTake));
    }
    ui->HandleHint(" Great The Customers will start coming now ");
  }
  // Raised before the two calls below, so a call back into this method from either of them stops
  // at the test above and cannot start a second service.
  if (g) g->CustomerStartedToCome = true;
  if (orders) orders->GetDataFromCurrentAi();
  if (g) g->Ai_Generator();
}

void Dropper::Reflect(TypeBuilder<Dropper>& t) {
  t.Field("Index", &Dropper::Index)
      .Field("DropObject", &Dropper::DropObject)
      .Field("Placing_Increaser", &Dropper::Placing_Increaser)
      .Field("SpawnPos", &Dropper::SpawnPos)
      .Field("Colliders", &Dropper::Colliders)
      .Operation("GetFromTheChilds", &Dropper::GetFromTheChilds)
      .Operation("CheckIfAllGotPlaced", &Dropper::CheckIfAllGotPlaced);
}

BC_REGISTER(Dropper)
