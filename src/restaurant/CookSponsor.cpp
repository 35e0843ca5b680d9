// CookSponsor: the stages of a burger.
#include "restaurant/CookSponsor.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "restaurant/Animations.h"
#include "restaurant/CookManager.h"
#include "restaurant/CutletBaking.h"
#include "restaurant/CutletPick.h"
#include "restaurant/HudActions.h"
#include "restaurant/Layers.h"
#include "restaurant/PhysicsInteractor.h"
#include "restaurant/PickMe.h"

using namespace engine;

namespace {
// Builds a burger one press at a time, with burgerStage serving as progress count and as index
// into the ingredient table, the layers and the guides. OnEnable collects the references and shows
// the current guide; StartInteracting then offers the button that calls CheckStages. A press
// compares the held item with what the stage needs, and either sends it home or uses it up and
// advances. Sauces go through DoDropper, which advances only when its tween completes. At stage 6
// a press closes the bun and starts SetActivator, and ResetBurger must run before another burger
// can be built.
void ShowAt(const std::vector<Ref<GameObject>>& list, int index, bool on) {
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  if (GameObject* g = list[static_cast<size_t>(index)].Get()) g->SetActive(on);
}
}  // namespace

void CookSponsor::OnEnable() {
  ManagerGame = Ref<GameManager>(GameManager::Instance());
  InteractorHandler = Ref<PhysicsInteractor>(ManagerGame ? ManagerGame->InteractorForRayCasting.Get() : nullptr);
  UI = Ref<UIManager>(UIManager::Instance());
  // Opening for a new burger: the board shows again, the top bun waits to close it.
  if (burgerStage == 0) {
    hud::Show(BurgerComplete, true);
    hud::Show(BurgerTop, false);
    closing_ = false;
  }
  // A station hidden midway keeps its stage: reopened at stage 3, it skips the block above and
  // shows guide 3 beside the layers already laid.
  HandleRenderes(burgerStage);
  Marker(true);
}

void CookSponsor::Marker(bool on) {
  hud::Show(Hud, on);
  hud::Show(Partiles, on);
}

void CookSponsor::Hint(const std::string& text) {
  if (UIManager* ui = UI.Get()) ui->HandleHint(text);
}

// True offers the action button with CheckStages as its handler, false hides it. Nothing happens
// until OnEnable has filled UI.
void CookSponsor::StartInteracting(bool states) {
  UIManager* ui = UI.Get();
  if (!ui) return;
  if (!states) {
    hud::Hide(ui->ActionButton);
  } else {
    hud::Offer(ui->ActionButton, this, &CookSponsor::CheckStages);
  }
}

CategoryDefiner* CookSponsor::Held() const {
  PhysicsInteractor* hands = InteractorHandler.Get();
  CategoryDefiner* held = hands ? hands->GetCurrentDataType.Get() : nullptr;
  Transform* carry = hands ? hands->ParentPos.Get() : nullptr;
  // An item that was sent home still reads as the last one taken; only what is in the hand counts.
  if (!held || !carry || !held->GetTransform().IsChildOf(*carry)) return nullptr;
  return held;
}

// Acts on the sources remembered in Picker and PickerCutlet, not on the held object itself; an
// empty reference is skipped.
void CookSponsor::SendHome() {
  if (PickMe* p = Picker.Get()) p->ReturnBack();
  if (CutletPick* c = PickerCutlet.Get()) c->ReturnBack();
}

CutletPick* CookSponsor::DispenserOf(GameObject& piece) const {
  if (CutletBaking* patty = piece.GetComponent<CutletBaking>()) return patty->PickerCutletOnly.Get();
  CutletPick* last = PickerCutlet.Get();
  // The last dispenser counts only if its hand copy is this very piece, so a stack that did not
  // supply the item is not made to lose one.
  return last && last->SpawnObjectInHand.Get() == &piece ? last : nullptr;
}

// Uses up the item and shows its layer. The layer is shown before the increment because entry s
// belongs to stage s: at stage 0 entry 0 appears, then burgerStage becomes 1. Callers must take
// what they need from the item first.
void CookSponsor::Accept(CategoryDefiner& held) {
  World::Current().Destroy(&held.GetGameObject());
  ShowAt(Burger_needs, burgerStage, true);
  burgerStage += 1;
}

void CookSponsor::CheckStages() {
  HandleRenderes(burgerStage);
  Marker(false);
  // closing_ stays set until the burger is reset, so repeated presses at stage 6 cannot produce a
  // second box.
  if (burgerStage > 6 || closing_) return;
  if (burgerStage == 6) {
    closing_ = true;
    hud::Show(BurgerTop, true);
    restaurant_anim::CrossFadeInFixedTime(BurgerTopAnimator.Get(), "Burger Close", 0.1f);
    if (GameObject* top = BurgerTopAnimator.Get()) {
      // The top bun drops onto the stack.
      Transform& t = top->GetTransform();
      // With From, the raised height is the start and the present height the end: a bun at y 0.10
      // starts at 0.35 and falls back to 0.10.
      tween::LocalMoveY(t, t.LocalPosition().y + 0.25f, 0.35f).From().SetEase(Ease::OutBounce);
    }
    HandleRenderes(6);
    StartCoroutine(SetActivator());
    return;
  }
  struct Stage {
    Category_Of_Object needs;
    const char* nothing;
    const char* wrong;
  };
  // The row order is the recipe, indexed by burgerStage; stage 6 has returned above, so the index
  // stays within 0 to 5. A new ingredient also needs entries in Burger_needs and Renderes, and a
  // new closing stage number.
  static const Stage kStages[6] = {
      {Category_Of_Object::Buns, "Pick up the hamburger buns.", "Pick up the hamburger buns."},
      {Category_Of_Object::KetchUp, "Pick up the ketchUp ", "Pick up the ketchUp "},
      {Category_Of_Object::Mayo, "Pick up the Mayo ", "Pick up the Mayo "},
      {Category_Of_Object::Cutlet, "Pick up the Patty ", "Pick up the Patty and Fry It "},
      {Category_Of_Object::Cheese, "Pick up the Cheese Slice ", "Pick up the Cheese Slice "},
      {Category_Of_Object::Spinach, "Pick up the Spinach ", "Pick up the Spinach "},
  };
  const Stage& stage = kStages[burgerStage];
  CategoryDefiner* held = Held();
  bool right = held && held->ObjectCategory == stage.needs;
  // A raw patty has the right category too, so the category alone is not enough. The fried state
  // comes from CookManager's Baking; if that is empty, the press counts as wrong and brings up the
  // hint to fry.
  if (right && stage.needs == Category_Of_Object::Cutlet) {
    CookManager* cook = CookManager::Instance();
    CutletBaking* patty = cook ? cook->Baking.Get() : nullptr;
    right = patty && patty->HasBaked;
  }
  if (!held) {
    Hint(stage.nothing);
  } else if (!right) {
    SendHome();
    Hint(stage.wrong);
    if (stage.needs == Category_Of_Object::Cheese) Marker(true);
  } else if (stage.needs == Category_Of_Object::KetchUp || stage.needs == Category_Of_Object::Mayo) {
    // Returns early because the stage has not advanced yet; DoDropper's completion callback does
    // that and starts its own hint timer.
    DoDropper(stage.needs);
    return;
  } else {
    if (stage.needs == Category_Of_Object::Cutlet || stage.needs == Category_Of_Object::Cheese) {
      // The stack has to be found before Accept destroys the held object, since the lookup reads
      // that object's components.
      if (CutletPick* piece = held->GetGameObject().GetComponent<CutletPick>()) {
        piece->NowDestroy();
      } else if (CutletPick* from = DispenserOf(held->GetGameObject())) {
        // The hand copy of a patty or a cheese slice is used up: its stack loses the top piece
        // (hidden since it was taken) for good, so the stack shrinks burger by burger.
        from->NowDestroy();
      }
    }
    Accept(*held);
    // Accept has already advanced the stage, so each literal guide index equals the new
    // burgerStage: the patty was stage 3 and guide 4 follows.
    switch (stage.needs) {
      case Category_Of_Object::Buns:
        Hint("Pick up the Ketchup!");
        Marker(true);
        HandleRenderes(1);
        break;
      case Category_Of_Object::Cutlet:
        Hint("Pick up the Cheese!");
        HandleRenderes(4);
        Marker(true);
        break;
      case Category_Of_Object::Cheese:
        HandleRenderes(5);
        Hint("Pick up the Spinach!");
        Marker(true);
        break;
      default:  // spinach
        Hint("Burger is Now Ready");
        HandleRenderes(6);
        Marker(true);
        break;
    }
  }
  StartCoroutine(DisableHint());
}

// Hides all guides before showing one, so at most one is visible; an index outside the list leaves
// them all hidden.
void CookSponsor::HandleRenderes(int Index) {
  for (const Ref<GameObject>& g : Renderes) {
    if (GameObject* o = g.Get()) o->SetActive(false);
  }
  ShowAt(Renderes, Index, true);
}

void CookSponsor::DoDropper(Category_Of_Object Definer) {
  PhysicsInteractor* hands = InteractorHandler.Get();
  Transform* carry = hands ? hands->ParentPos.Get() : nullptr;
  Transform* holder = BottleParentContainer.Get();
  // Without a carried object or a holder the stage stays as it is, and the player can press again.
  if (!carry || carry->ChildCount() == 0 || !holder) return;
  Transform* bottle = carry->GetChild(0);
  // Once the bottle leaves the carry point, Held no longer returns it, so another press during the
  // squeeze cannot count the same bottle twice.
  bottle->SetParent(holder, true);
  bottle->SetPositionAndRotation(holder->Position(), holder->Rotation());
  // The callbacks run later, when any of these objects may be gone, so they hold references and
  // check them again instead of keeping raw pointers.
  Ref<CookSponsor> self(this);
  Ref<Transform> bottleRef(bottle);
  Ref<CategoryDefiner> held(hands->GetCurrentDataType);
  tween::PunchPosition(*bottle, {0, 0.2f, 0}, 1.0f, 5, 0)
      .OnPlay([bottleRef, self] {
        Transform* b = bottleRef.Get();
        CookSponsor* s = self.Get();
        Transform* h = s ? s->BottleParentContainer.Get() : nullptr;
        if (b && h) b->SetPositionAndRotation(h->Position(), h->Rotation());
      })
      .OnComplete([self, held, Definer] {
        CookSponsor* s = self.Get();
        if (!s) return;
        if (CategoryDefiner* item = held.Get()) {
          if (PickMe* p = item->GetGameObject().GetComponent<PickMe>()) p->DontneedAnymore();
        }
        // Same order as in Accept: ketchup shows layer 1, then the stage becomes 2 and guide 2
        // appears with the mayo hint.
        ShowAt(s->Burger_needs, s->burgerStage, true);
        s->burgerStage += 1;
        hud::Show(s->Hud, true);
        s->HandleRenderes(s->burgerStage);
        hud::Show(s->Partiles, true);
        s->Hint(Definer == Category_Of_Object::KetchUp ? "Pick up the Mayo!" : "Pick up the Patty!");
        // The station may have been closed during the tween, and a coroutine needs an active
        // object to run on.
        if (s->GetGameObject().ActiveInHierarchy()) s->StartCoroutine(s->DisableHint());
      });
}

Routine CookSponsor::SetActivator() {
  GameObject& g = GetGameObject();
  // Taken out of reach before the wait, so the station cannot be used while the burger is being
  // boxed; CookManager::AllowCooking undoes both changes.
  g.SetLayer(layers::kDefault);
  if (Collider* c = g.GetComponent<Collider>()) c->SetEnabled(false);
  co_await WaitForSeconds(1.5f);
  hud::Show(BurgerComplete, false);
  GameObject* templ = BurgerBox.Get();
  Transform* at = BurgerSpawnPos.Get();
  if (!templ || !at) co_return;
  GameObject* box = World::Current().Instantiate(*templ, at->Position(), at->Rotation(), at);
  box->SetActive(true);
  // Starts at zero size so that the tween can grow the box to full scale over 1.1 s.
  box->GetTransform().SetLocalScale({0, 0, 0});
  tween::Scale(box->GetTransform(), {1, 1, 1}, 1.1f);
}

Routine CookSponsor::DisableHint() {
  co_await WaitForSeconds(1.5f);
  if (UIManager* ui = UI.Get()) ui->DisableHint();
}

void CookSponsor::ResetBurger() {
  burgerStage = 0;
  closing_ = false;
  for (const Ref<GameObject>& layer : Burger_needs) {
    if (GameObject* o = layer.Get()) o->SetActive(false);
  }
}

// The stage returns to 0 while the station is off, so the next activation takes the new-burger
// branch of OnEnable, which brings back the board and hides the top bun.
void CookSponsor::CloseStation() {
  GetGameObject().SetActive(false);
  ResetBurger();
}

// ManagerGame, InteractorHandler and UI are not listed, as OnEnable looks them up at run time.
void CookSponsor::Reflect(TypeBuilder<CookSponsor>& t) {
  t.Field("BurgerComplete", &CookSponsor::BurgerComplete)
      .Field("Burger_needs", &CookSponsor::Burger_needs)
      .Field("BurgerTop", &CookSponsor::BurgerTop)
      .Field("BurgerTopAnimator", &CookSponsor::BurgerTopAnimator)
      .Field("Hud", &CookSponsor::Hud)
      .Field("burgerStage", &CookSponsor::burgerStage)
      .Field("BurgerBox", &CookSponsor::BurgerBox)
      .Field("BurgerSpawnPos", &CookSponsor::BurgerSpawnPos)
      .Field("BottleParentContainer", &CookSponsor::BottleParentContainer)
      .Field("Partiles", &CookSponsor::Partiles)
      .Field("Renderes", &CookSponsor::Renderes)
      .Operation("CheckStages", &CookSponsor::CheckStages)
      .Operation("HandleRenderes", &CookSponsor::HandleRenderes)
      .Operation("CloseStation", &CookSponsor::CloseStation);
}

BC_REGISTER(CookSponsor)
