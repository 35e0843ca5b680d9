// PhysicsInteractor: the aim ray, the role calls and their release.
#include "restaurant/PhysicsInteractor.h"

#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/device/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"

using namespace engine;

// Turns what the player looks at into calls on that object's role interfaces. Start caches the
// camera and HUD, and each Update runs CastAimRay, which either lets go of the roles kept from
// earlier frames or looks them up on the object hit and calls those it has. The role references
// carry the state between frames: Release needs them to know which offers to withdraw, so they are
// cleared only after that.
PhysicsInteractor* PhysicsInteractor::Instance() { return instance_.Get(); }

void PhysicsInteractor::Awake() {
  // The first interactor to wake keeps the slot. Once it is destroyed the reference reads as
  // empty, and the next one to wake can take it.
  if (!instance_) instance_ = Ref<PhysicsInteractor>(this);
}

void PhysicsInteractor::Start() {
  Cam = Ref<Camera>(Camera::Main());
  UI = Ref<UIManager>(UIManager::Instance());
}

void PhysicsInteractor::Update() { CastAimRay(); }

void PhysicsInteractor::SetCrosshair(bool hit) {
  UIManager* ui = UI.Get();
  if (!ui) return;
  if (Image* knob = ui->Knob_Color.Get()) knob->color = hit ? Color{0, 1, 0, 1} : Color{1, 1, 1, 1};
}

void PhysicsInteractor::Release(Role role) {
  UIManager* ui = UI.Get();
  // Every role below calls this only when its reference is still set, so frames that hit nothing
  // do not keep hiding a button that somebody else has put up.
  auto hideAction = [ui] {
    if (ui) hud::Hide(ui->ActionButton);
  };
  switch (role) {
    case Role::RayHit:
      if (auto* r = RayHit.Get()) {
        hideAction();
        // The object is told before the reference is dropped. Only this role and IFryer get a
        // closing call with false; the others are merely forgotten.
        r->RayHit(false, nullptr);
      }
      RayHit.Reset();
      break;
    case Role::Droper:
      // This role has its own HUD button, so the action button is left alone.
      if (Droper && ui) hud::Hide(ui->PlaceObjects);
      Droper.Reset();
      break;
    case Role::Destroyer:
      if (Destroyer) hideAction();
      Destroyer.Reset();
      break;
    case Role::BurgerMaker:
      if (BurgerMaker) hideAction();
      BurgerMaker.Reset();
      break;
    case Role::PickMeUp:
      if (PickMeUp) hideAction();
      PickMeUp.Reset();
      break;
    case Role::IFryer:
      if (auto* f = IFryer.Get()) {
        hideAction();
        f->StartFrying(false);
      }
      IFryer.Reset();
      break;
    case Role::PickCutlet:
      if (PickCutlet) hideAction();
      PickCutlet.Reset();
      break;
  }
}

void PhysicsInteractor::CastAimRay() {
  Camera* cam = Cam.Get();
  std::optional<RaycastHit> hit;
  if (cam) {
    // Integer halves: a screen 1081 pixels high is aimed at row 540.
    const Vector2 centre(static_cast<float>(Screen::Width() / 2), static_cast<float>(Screen::Height() / 2));
    hit = Physics::RaycastFromScreen(*cam, centre, RayCastDistance, RayCastLayers);
  }
  // Having no camera takes this path too, because the hit then stays empty.
  if (!hit || !hit->gameObject) {
    aimed_.Reset();
    SetCrosshair(false);
    for (Role r : {Role::RayHit, Role::Droper, Role::Destroyer, Role::BurgerMaker, Role::PickMeUp,
                   Role::IFryer, Role::PickCutlet}) {
      Release(r);
    }
    return;
  }
  SetCrosshair(true);
  GameObject& target = *hit->gameObject;
  aimed_ = Ref<GameObject>(&target);
  // A wall, for example, keeps the crosshair green and is reported by Aimed, but offers nothing.
  if (target.Layer() != layers::kInteractable) {
    for (Role r : {Role::RayHit, Role::Droper, Role::Destroyer, Role::BurgerMaker, Role::PickMeUp,
                   Role::PickCutlet, Role::IFryer}) {
      Release(r);
    }
    return;
  }
  // A role found on the new object replaces the old one without releasing it: moving the aim from
  // one interactive object straight to another leaves the first one's offer where it is.
  Ref<GameObject> alive(&target);
  RayHit = Ref<InterfaceHandler::IRayCastHiting>(target.GetComponent<InterfaceHandler::IRayCastHiting>());
  if (auto* r = RayHit.Get()) r->RayHit(true, ParentPos.Get());
  // A role call may destroy the object, and target is a plain reference, so the tracked one is
  // checked before each further lookup.
  if (!alive) return;
  Droper = Ref<InterfaceHandler::IDropper>(target.GetComponent<InterfaceHandler::IDropper>());
  if (auto* d = Droper.Get()) d->PlaceObject();
  if (!alive) return;
  Destroyer = Ref<InterfaceHandler::Destroyer>(target.GetComponent<InterfaceHandler::Destroyer>());
  if (auto* d = Destroyer.Get()) {
    CategoryDefiner* held = GetCurrentDataType.Get();
    // With no held item there is nothing to hand over, and the pass ends here: the roles below are
    // not looked up this frame.
    if (!held) return;
    d->DestroyIt(&held->GetGameObject());
  }
  if (!alive) return;
  BurgerMaker =
      Ref<InterfaceHandler::BurgerInteraction>(target.GetComponent<InterfaceHandler::BurgerInteraction>());
  if (auto* b = BurgerMaker.Get()) b->StartInteracting(true);
  if (!alive) return;
  PickMeUp = Ref<InterfaceHandler::PickUp>(target.GetComponent<InterfaceHandler::PickUp>());
  if (auto* p = PickMeUp.Get()) p->Pick(true);
  if (!alive) return;
  PickCutlet = Ref<InterfaceHandler::CutletPick>(target.GetComponent<InterfaceHandler::CutletPick>());
  if (auto* c = PickCutlet.Get()) c->Pick(true);
  if (!alive) return;
  IFryer = Ref<InterfaceHandler::Fryer>(target.GetComponent<InterfaceHandler::Fryer>());
  if (auto* f = IFryer.Get()) f->StartFrying(true);
}

void PhysicsInteractor::Reflect(TypeBuilder<PhysicsInteractor>& t) {
  t.Field("RayCast_Point", &PhysicsInteractor::RayCast_Point)
      .Field("RayCastDistance", &PhysicsInteractor::RayCastDistance)
      .Field("RayCastLayers", &PhysicsInteractor::RayCastLayers)
      .Field("ParentPos", &PhysicsInteractor::ParentPos)
      .Operation("CastAimRay", &PhysicsInteractor::CastAimRay);
}

BC_REGISTER(PhysicsInteractor)
