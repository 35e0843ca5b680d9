// CookManager: the burger station's opening and the pan.
#include "restaurant/CookManager.h"

#include "core/ClassInstance.h"
#include "platform/core/Math.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Collider.h"
#include "restaurant/CookSponsor.h"
#include "restaurant/CutletBaking.h"
#include "restaurant/Layers.h"

using namespace engine;

// Opens the burger station for orders and runs the first side of frying. AllowCooking makes the
// station usable again, while StartItForBaking places the patty named by Baking in the pan and
// starts a timer that ends in the flip prompt. From there CutletBaking carries on with the flip
// and the second side.
CookManager* CookManager::Instance() { return FindClassInstance(instance_); }

void CookManager::Awake() {
  // The first instance to wake keeps the slot; a later one does not replace it while the reference
  // is set.
  if (!instance_) instance_ = Ref<CookManager>(this);
}

CookSponsor* CookManager::Station() const {
  return SponsersofCooking.empty() ? nullptr : SponsersofCooking[0].Get();
}

void CookManager::AllowCooking() {
  // Every order opens the station: a busy day goes on past its fifth customer.
  OrderIsGoinOn += 1;
  CookSponsor* station = Station();
  if (!station) return;
  GameObject& g = station->GetGameObject();
  g.SetActive(true);
  // CookSponsor::SetActivator disables this collider and moves the station to the default layer
  // when a burger is closed, so both must be restored for the next order.
  if (Collider* c = g.GetComponent<Collider>()) c->SetEnabled(true);
  g.SetLayer(layers::kInteractable);
}

void CookManager::HandleState() { HandlingCookingActivation(true); }

void CookManager::HandlingCookingActivation(bool state) {
  if (CookSponsor* station = Station()) station->GetGameObject().SetActive(state);
}

void CookManager::StartItForBaking(Transform* Position) {
  CutletBaking* patty = Baking.Get();
  if (!patty || !Position) return;
  GameObject& g = patty->GetGameObject();
  // Off the interactable layer while it fries; CutletBaking::HasBecomebaked puts it back.
  g.SetLayer(layers::kDefault);
  Transform& t = g.GetTransform();
  t.SetParent(Position, true);
  t.SetPositionAndRotation(Position->Position(), math::Euler(0, 0, -90));
  StartCoroutine(Startbaking());
}

Routine CookManager::Startbaking() {
  co_await WaitForSeconds(3.0f);
  // Baking is looked up after the wait, so an empty reference at that moment simply means no
  // prompt.
  if (CutletBaking* patty = Baking.Get()) patty->AlertToFlipPatty();
}

void CookManager::Reflect(TypeBuilder<CookManager>& t) {
  t.Field("SponsersofCooking", &CookManager::SponsersofCooking)
      .Field("bakingTrigger", &CookManager::bakingTrigger)
      .Field("FlipTrigger", &CookManager::FlipTrigger)
      .Field("OrderIsGoinOn", &CookManager::OrderIsGoinOn)
      .Field("Baking", &CookManager::Baking)
      .Operation("AllowCooking", &CookManager::AllowCooking)
      .Operation("HandleState", &CookManager::HandleState)
      .Operation("HandlingCookingActivation", &CookManager::HandlingCookingActivation)
      .Operation("StartItForBaking", &CookManager::StartItForBaking);
}

BC_REGISTER(CookManager)
