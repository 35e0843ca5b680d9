// GetPicker: picking a food box up, carrying and throwing it.
#include "restaurant/GetPicker.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Rigidbody.h"
#include "restaurant/BinInteractor.h"
#include "restaurant/Carrying.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/ObjectPlacer.h"

using namespace engine;

namespace {
// Lets the player carry one box at a time. Aiming at a box offers MakeMechild, which hangs it on
// the carry point, records its kind as the thing in the hand and offers Throw; Throw undoes these
// steps and gives the box a push. Both work on the interactor's GetCurrentDataType and on
// CheckForNow, which tells a carried box from one lying about. The references come from a lookup
// half a second after enabling, and until the first one has run the aim offers nothing.
PhysicsInteractor* Hands(GameManager* gm) { return gm ? gm->InteractorForRayCasting.Get() : nullptr; }
}  // namespace

void GetPicker::OnEnable() { StartCoroutine(LookUpLater()); }

Routine GetPicker::LookUpLater() {
  co_await WaitForSeconds(0.5f);
  UI = Ref<UIManager>(UIManager::Instance());
  ManagerGame = Ref<GameManager>(GameManager::Instance());
  // Without an interactor, parent keeps its former value; while it is unset, MakeMechild refuses
  // the pick-up.
  if (PhysicsInteractor* hands = Hands(ManagerGame.Get())) parent = hands->ParentPos;
  if (Outline* o = Outliner.Get()) o->SetEnabled(true);
}

void GetPicker::RayHit(bool status, Transform* /*Parent*/) {
  UIManager* ui = UI.Get();
  if (!ui) return;
  // The action button is shared with other objects, such as the delivery counter, so leaving the
  // box hides whatever offer the button holds at that moment.
  if (!status) {
    hud::Hide(ui->ActionButton);
  } else {
    hud::Offer(ui->ActionButton, this, &GetPicker::MakeMechild);
  }
}

void GetPicker::MakeMechild() {
  UIManager* ui = UI.Get();
  PhysicsInteractor* hands = Hands(ManagerGame.Get());
  ObjectPlacer* placer = ObjectPlacer::Instance();
  if (ObjectsToPlace.empty()) {
    // An empty box found lying about still has to go into the bin: the bin becomes a target even
    // when the pick-up below is refused.
    if (BinInteractor* bin = placer ? placer->Interactorbin.Get() : nullptr) bin->MakeTarget();
    if (ui) ui->Display_Helper_Text(" The Box Is Empty Throw It ");
  }
  // The refusals come before the box itself is changed: with no interactor, no carry point or a
  // full hand it keeps its physics, layer and marker.
  if (!hands || !parent) return;
  if (hands->HandFull()) {
    if (ui) ui->Display_Helper_Text("Throw the box In Hand First ");
    return;
  }
  CheckForNow = true;
  hud::Show(Hud, false);
  // A kinematic body is not moved by gravity or collisions, so the box stays at the zero offset
  // from the carry point set below.
  if (auto* rb = GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
  Transform& me = GetTransform();
  me.SetParent(parent.Get(), false);
  me.SetLocalPosition({0, 0, 0});
  me.SetLocalRotation(Quaternion(1, 0, 0, 0));
  carrying::SetSolid(GetGameObject(), false);
  DroperButton();
  // Other objects judge the hand by this kind: GiveOrder, for one, refuses whatever is not Order.
  // Throw resets it.
  hands->GetCurrentDataType = DefineCategory;
  if (Outline* o = Outliner.Get()) o->SetEnabled(false);
  GetGameObject().SetLayer(layers::kHeld);
  // Only direct children follow the box to the held layer; deeper nodes keep the layer they have.
  for (Transform* child : me.Children()) child->GetGameObject().SetLayer(layers::kHeld);
  // This reaches the boxes listed in PickersGot; the box's own Hud is switched separately above,
  // which also covers a box that is not in that list.
  DisableEnable(false);
  // An empty box has nothing to unpack, so no shelf is marked for it.
  if (!ObjectsToPlace.empty() && placer) placer->HandleSitting(DefineCategory.Get());
}

void GetPicker::DroperButton() {
  if (UIManager* ui = UI.Get()) hud::Offer(ui->Throw, this, &GetPicker::Throw);
}

void GetPicker::Throw() {
  PhysicsInteractor* hands = Hands(ManagerGame.Get());
  if (!hands || !hands->HandFull()) return;
  // A throw button left over from this box must not fling it from the floor while the hand holds
  // something else.
  if (!CheckForNow || GetTransform().Parent() != hands->ParentPos.Get()) return;
  UIManager* ui = UI.Get();
  GetGameObject().SetLayer(layers::kInteractable);
  CheckForNow = false;
  if (ui) hud::Hide(ui->Throw);
  Transform& me = GetTransform();
  const Vector3 forward = parent ? parent->Forward() : me.Forward();
  // Keeping the world pose lets the box start its flight from where it was held.
  me.SetParent(nullptr, true);
  carrying::SetSolid(GetGameObject(), true);
  if (auto* rb = GetComponent<Rigidbody>()) {
    // The body has to leave kinematic mode before the push, as forces do not move a kinematic
    // body. An impulse is divided by the mass: a power of 5 gives a body of mass 2 a change in
    // speed of 2.5 units per second.
    rb->SetIsKinematic(false);
    rb->AddForce(forward * ForceModePower, ForceMode::Impulse);
  }
  hud::Show(Hud, true);
  StartCoroutine(DoMeBack());
  DisableEnable(true);
  if (ObjectPlacer* placer = ObjectPlacer::Instance()) placer->DisableAllRenders();
  hands->GetCurrentDataType.Reset();
  // This runs after the box was put on the interactable layer, so if the list names the box itself
  // the default layer wins until DoMeBack.
  ChangeLayerToDefault();
  if (Outline* o = Outliner.Get()) o->SetEnabled(true);
}

Routine GetPicker::DoMeBack() {
  co_await WaitForSeconds(Delay);
  GetGameObject().SetLayer(layers::kInteractable);
}

void GetPicker::ChangeLayerToDefault() {
  for (const Ref<GameObject>& g : ObjectsForChangingLayers) {
    if (GameObject* o = g.Get()) o->SetLayer(layers::kDefault);
  }
}

void GetPicker::ChangeAllObjectsLayers() {
  ObjectPlacer* placer = ObjectPlacer::Instance();
  if (!placer) return;
  for (const CategoryHolder& holder : placer->HoldingTheCategories) {
    for (const Ref<Transform>& node : holder.PositionToHoldThem) {
      // Only the first child of a position counts as its shelved item; positions without children
      // are skipped.
      Transform* n = node.Get();
      if (n && n->ChildCount() > 0) n->GetChild(0)->GetGameObject().SetLayer(layers::kInteractable);
    }
  }
}

void GetPicker::DisableEnable(bool status) {
  GamePlayManager* g = GamePlayManager::Instance();
  if (!g) return;
  for (const Ref<GetPicker>& box : g->PickersGot) {
    if (GetPicker* p = box.Get()) hud::Show(p->Hud, status);
  }
}

void GetPicker::Reflect(TypeBuilder<GetPicker>& t) {
  // UI, ManagerGame and parent are not registered here; LookUpLater fills them at run time.
  t.Field("Outliner", &GetPicker::Outliner)
      .Field("DefineCategory", &GetPicker::DefineCategory)
      .Field("Hud", &GetPicker::Hud)
      .Field("ForceModePower", &GetPicker::ForceModePower)
      .Field("Delay", &GetPicker::Delay)
      .Field("ObjectsToPlace", &GetPicker::ObjectsToPlace)
      .Field("ObjectsForChangingLayers", &GetPicker::ObjectsForChangingLayers)
      .Field("Trigger", &GetPicker::Trigger)
      .Operation("MakeMechild", &GetPicker::MakeMechild)
      .Operation("DroperButton", &GetPicker::DroperButton)
      .Operation("Throw", &GetPicker::Throw)
      .Operation("ChangeLayerToDefault", &GetPicker::ChangeLayerToDefault)
      .Operation("ChangeAllObjectsLayers", &GetPicker::ChangeAllObjectsLayers)
      .Operation("DisableEnable", &GetPicker::DisableEnable);
}

BC_REGISTER(GetPicker)
