// CutletBaking: the patty's frying steps.
#include "restaurant/CutletBaking.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "restaurant/CookManager.h"
#include "restaurant/CutletPick.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/OrderSystem.h"
#include "restaurant/PhysicsInteractor.h"

using namespace engine;

// Takes a patty from raw to fried in steps linked by timers and tweens. CutletNeedsbaking must
// come first, since it fills the references the later steps use and registers the patty as
// CookManager's Baking. CookManager lays it in the pan and later calls AlertToFlipPatty;
// NeedRotation flips it and leads through CallForBaked to HasBecomebaked. That sets HasBaked,
// which CookSponsor requires before it accepts the patty brought over by PickThePattyUp.
void CutletBaking::SetColor(const Color& c) {
  if (Material* m = PattyMat.get()) m->SetColor(c);
}

Color CutletBaking::CurrentColor() const { return PattyMat ? PattyMat->GetColor() : Color::White(); }

void CutletBaking::Hint(const std::string& text) {
  if (UIManager* ui = Ui.Get()) {
    ui->HandleHint(text);
    StartCoroutine(DisableHint());
  }
}

Routine CutletBaking::DisableHint() {
  co_await WaitForSeconds(1.5f);
  if (UIManager* ui = Ui.Get()) ui->DisableHint();
}

void CutletBaking::CutletNeedsbaking() {
  // The material must be found before SetColor below, which does nothing without one; inactive
  // children are searched too.
  if (MeshRenderer* r = GetGameObject().GetComponentInChildren<MeshRenderer>(true)) PattyMat = r->GetMaterialPtr();
  Cooking_Taker = Ref<CookManager>(CookManager::Instance());
  Ui = Ref<UIManager>(UIManager::Instance());
  gameManager = Ref<GameManager>(GameManager::Instance());
  Ordering = Ref<OrderSystem>(OrderSystem::instance());
  SetColor(colorBeforeBaking);
  EnableCooking_ForThis();
}

void CutletBaking::EnableCooking_ForThis() {
  CookManager* cook = Cooking_Taker.Get();
  if (!cook) return;
  // Replaces any earlier patty, so the manager's timers and the station's fried check refer to
  // this one from now on.
  cook->Baking = Ref<CutletBaking>(this);
  if (GameObject* station = cook->bakingTrigger.Get()) station->SetActive(true);
  Hint(" Take the patty to fry ");
}

void CutletBaking::AlertToFlipPatty() {
  // Sent straight to the UI instead of through Hint, so no 1.5 s timer is started to clear this
  // prompt.
  if (UIManager* ui = Ui.Get()) ui->HandleHint("Patty is Half Fried Flip It Over");
  if (CookManager* cook = Cooking_Taker.Get()) {
    if (GameObject* flip = cook->FlipTrigger.Get()) flip->SetActive(true);
  }
}

void CutletBaking::NeedRotation() {
  SetColor(MildBake);
  // Kinematic during the flip, so gravity does not work against the tweens; the lift's completion
  // switches physics back on and the patty drops.
  if (Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
  Transform& t = GetTransform();
  Ref<CutletBaking> self(this);
  // With From, the patty starts a quarter turn away and ends in its present rotation. The lift
  // begins when this turn starts playing, not after it, and takes 1.0 s of the 1.5 s.
  tween::LocalRotate(t, {0, 0, -90}, 1.5f, RotateMode::LocalAxisAdd).From().OnPlay([self] {
    CutletBaking* patty = self.Get();
    if (!patty) return;
    if (CookManager* cook = patty->Cooking_Taker.Get()) {
      if (GameObject* station = cook->bakingTrigger.Get()) {
        if (Collider* c = station->GetComponent<Collider>()) c->SetEnabled(false);
      }
    }
    Transform& pt = patty->GetTransform();
    tween::LocalMove(pt, pt.LocalPosition() + Vector3(0, 1, 0), 1.0f).OnComplete([self] {
      CutletBaking* p = self.Get();
      if (!p) return;
      if (Rigidbody* body = p->rb.Get()) body->SetIsKinematic(false);
      if (p->GetGameObject().ActiveInHierarchy()) p->StartCoroutine(p->CallForBaked());
    });
  });
}

Routine CutletBaking::CallForBaked() {
  // Counted from the end of the lift, so the patty is done about 5 s after the flip starts: 1 s of
  // lift and 4 s of frying.
  co_await WaitForSeconds(4.0f);
  CookManager* cook = Cooking_Taker.Get();
  if (CutletBaking* patty = cook ? cook->Baking.Get() : nullptr) patty->HasBecomebaked();
}

void CutletBaking::HasBecomebaked() {
  HasBaked = true;
  SetColor(colorAfterBaking);
  GetGameObject().SetLayer(layers::kInteractable);
  Hint(" Patty is Baked Pick it Up ");
}

void CutletBaking::Pick(bool) {
  if (UIManager* ui = Ui.Get()) hud::Offer(ui->ActionButton, this, &CutletBaking::PickThePattyUp);
}

void CutletBaking::PickThePattyUp() {
  OrderSystem* orders = Ordering.Get();
  // With no order in the queue the patty stays where it is.
  if (!orders || orders->OrderingTheSystem.empty()) return;
  GameManager* gm = gameManager.Get();
  PhysicsInteractor* hands = gm ? gm->InteractorForRayCasting.Get() : nullptr;
  Transform* carry = hands ? hands->ParentPos.Get() : nullptr;
  // One thing in the hand at a time: a patty picked up over a held item would be carried twice.
  if (!carry || hands->HandFull()) return;
  Transform& t = GetTransform();
  // Keeps its world position when parented, so the tween below can glide it to the carry point,
  // local zero, instead of jumping there.
  t.SetParent(carry, true);
  if (Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
  GetGameObject().SetActive(true);
  tween::LocalMove(t, {0, 0, 0}, 0.5f);
  t.SetRotation(math::Euler(0, 0, -90));
  Hint(" Put the Patty On the Burger ");
  // CookSponsor::Held needs both this reference and the parenting above; with only one of them the
  // station would treat the hand as empty.
  hands->GetCurrentDataType = Definer;
  GetGameObject().SetLayer(layers::kHeld);
  if (UIManager* ui = Ui.Get()) hud::Hide(ui->Throw);
}

void CutletBaking::ReturnMeBack() {
  if (CutletPick* stack = PickerCutletOnly.Get()) stack->ReturnBack();
}

// The manager and UI references are not listed, because CutletNeedsbaking sets them when the patty
// is taken.
void CutletBaking::Reflect(TypeBuilder<CutletBaking>& t) {
  t.Field("Definer", &CutletBaking::Definer)
      .Field("rb", &CutletBaking::rb)
      .Field("colorBeforeBaking", &CutletBaking::colorBeforeBaking)
      .Field("MildBake", &CutletBaking::MildBake)
      .Field("colorAfterBaking", &CutletBaking::colorAfterBaking)
      .Field("HasBaked", &CutletBaking::HasBaked)
      .Field("PickerCutletOnly", &CutletBaking::PickerCutletOnly)
      .Operation("CutletNeedsbaking", &CutletBaking::CutletNeedsbaking)
      .Operation("AlertToFlipPatty", &CutletBaking::AlertToFlipPatty)
      .Operation("NeedRotation", &CutletBaking::NeedRotation)
      .Operation("HasBecomebaked", &CutletBaking::HasBecomebaked)
      .Operation("PickThePattyUp", &CutletBaking::PickThePattyUp)
      .Operation("ReturnMeBack", &CutletBaking::ReturnMeBack);
}

BC_REGISTER(CutletBaking)
