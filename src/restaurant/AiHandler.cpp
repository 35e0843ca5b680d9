// AiHandler: a customer's walks, animation, timer and cash.
#include "restaurant/AiHandler.h"

#include <algorithm>

#include "core/AllEventContainer.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "restaurant/Animations.h"
#include "restaurant/GamePlayManager.h"

using namespace engine;

// Without a path follower or coordinator only a warning is logged, and the customer stays where it
// is. Otherwise the path and speed are set before the walk starts, and the animation is asked of
// the follower's object, which need not be this one.
void AiHandler::SplineHandlerToEnterShop() {
  PathFollower* f = Moves.Get();
  GamePlayManager* g = GamePlayManager::Instance();
  if (!f || !g) {
    Log::Warning("AiHandler: no path follower or no gameplay coordinator to walk in with");
    return;
  }
  leaving_ = false;
  f->SetPath(g->ManagerPathForEntering.Get());
  f->ChangeSpeed(SpeedofAi);
  f->StartMove();
  restaurant_anim::CrossFadeInFixedTime(&f->GetGameObject(), "Walk", 0.1f);
}

void AiHandler::ExitFromShop() {
  PathFollower* f = Moves.Get();
  GamePlayManager* g = GamePlayManager::Instance();
  if (!f || !g) {
    Log::Warning("AiHandler: no path follower or no gameplay coordinator to walk out with");
    return;
  }
  leaving_ = true;
  // The talk listener comes off first, so that reaching the end of the way out does not play the
  // arrival animation.
  DropArrivalListener();
  f->SetPath(g->For_EXisting.Get());
  f->ChangeSpeed(SpeedofAi);
  // Set before StartMove, so the removal is already in place when the walk begins.
  RemoveThisAi();
  f->StartMove();
  restaurant_anim::CrossFadeInFixedTime(&f->GetGameObject(), "Walk", 0.1f);
}

void AiHandler::RemoveThisAi() {
  PathFollower* f = Moves.Get();
  SceneEvent* last = f ? f->LastEvent() : nullptr;
  if (!last) return;
  last->RemoveAllListeners();
  // The listener holds a Ref and looks the object up when the event fires, so a customer destroyed
  // earlier in some other way is left alone.
  Ref<GameObject> self(&GetGameObject());
  last->AddListener([self] {
    if (GameObject* g = self.Get()) World::Current().Destroy(g);
  });
}

void AiHandler::AssignListenerToEvents(std::string Name) {
  PathFollower* f = Moves.Get();
  AllEventContainer* events = AllEventContainer::instance();
  // events.back() below needs at least one event on the follower; with none, the customer gets no
  // arrival animation.
  if (!f || !events || f->events.empty()) return;
  // The old listener has to go before arrival_ is overwritten, because its id belongs to the event
  // held there. Calling this twice with different names therefore leaves only the second listener.
  DropArrivalListener();
  f->events.back() = events->OnReachAiGiveOrder;
  arrival_ = events->OnReachAiGiveOrder;
  Ref<AiHandler> self(this);
  arrivalListener_ = arrival_.AddListener([self, Name] {
    if (AiHandler* ai = self.Get()) ai->PlayAnimations(Name);
  });
}

// An id of 0 means no listener is attached, so calling this again, or before any arrival was set
// up, does nothing.
void AiHandler::DropArrivalListener() {
  if (arrivalListener_ != 0) arrival_.RemoveListener(arrivalListener_);
  arrivalListener_ = 0;
}

void AiHandler::PlayAnimations(std::string AnimationName) {
  PathFollower* f = Moves.Get();
  // Without a follower the request goes to the customer's own object instead.
  restaurant_anim::CrossFadeInFixedTime(f ? &f->GetGameObject() : &GetGameObject(), AnimationName, 0.1f);
}

void AiHandler::GiveCash() {
  GamePlayManager* g = GamePlayManager::Instance();
  GameObject* templ = CashTemplate.Get();
  Transform* at = g ? g->Cash_Position.Get() : nullptr;
  if (!templ || !at) {
    Log::Warning("AiHandler: no cash template or cash position");
    return;
  }
  GameObject* cash = World::Current().Instantiate(*templ, at->Position(), at->Rotation(), at);
  // The copy is switched on explicitly, so the template itself can stay inactive in the scene.
  cash->SetActive(true);
  Transform& t = cash->GetTransform();
  // The scale is zeroed before the tween starts, so the cash grows from nothing to full size.
  t.SetLocalScale({0, 0, 0});
  tween::Scale(t, {1, 1, 1}, 1.0f).SetEase(Ease::InOutFlash);
}

void AiHandler::ShowWaitLeft(float share) {
  GameObject* timer = Timer.Get();
  Transform* fill = timer ? timer->GetTransform().Find("Fill") : nullptr;
  if (!fill) return;
  Vector3 s = fill->LocalScale();
  // Only x changes, so the bar shrinks along one axis and keeps its other proportions. A share of
  // 1.2 shows as full and -0.1 as empty.
  s.x = std::clamp(share, 0.0f, 1.0f);
  fill->SetLocalScale(s);
}

void AiHandler::Reflect(TypeBuilder<AiHandler>& t) {
  t.Field("SpeedofAi", &AiHandler::SpeedofAi)
      .Field("Moves", &AiHandler::Moves)
      .Field("CashTemplate", &AiHandler::CashTemplate)
      .Field("Timer", &AiHandler::Timer)
      .Operation("SplineHandlerToEnterShop", &AiHandler::SplineHandlerToEnterShop)
      .Operation("ExitFromShop", &AiHandler::ExitFromShop)
      .Operation("RemoveThisAi", &AiHandler::RemoveThisAi)
      .Operation("AssignListenerToEvents", &AiHandler::AssignListenerToEvents)
      .Operation("PlayAnimations", &AiHandler::PlayAnimations)
      .Operation("GiveCash", &AiHandler::GiveCash);
}

BC_REGISTER(AiHandler)
