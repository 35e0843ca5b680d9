// Running an action and placing the character on its mark.
#include "core/ActionTrigger.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/HumanoidBehavior.h"
#include "core/StateIK.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

// SetAction starts the animator action, the IK and, when there is a mark, a per-tick subscription
// at the game manager; TickUpdate then holds or glides the character onto the mark until its timer
// runs out and unsubscribes. PositionSet, timer and ticking_ carry this state between calls.
void ActionTrigger::SetAction() {
  PositionSet = false;
  timer = 0;
  // The player is looked up only when no character is assigned, and the result is kept for later
  // calls.
  if (IsPlayer && !Behavior) {
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player.Get() : nullptr;
    if (player) Behavior = Ref<HumanoidBehavior>(player->GetComponentInChildren<HumanoidBehavior>(true));
  }
  HumanoidBehavior* behavior = Behavior.Get();
  if (!behavior) {
    Log::Warning("ActionTrigger '" + GetGameObject().Name() + "': no character to act");
    return;
  }
  behavior->SetAction(ActionToPerform, this);
  // An action without its own triggers leaves the character's current ones in place.
  if (AnimationEvents) behavior->AnimationTriggers = AnimationEvents;
  if (StateIK* ik = Ik.Get()) ik->SetIk(true);
  // A repeated SetAction during a placement reuses the running subscription; the timer reset above
  // restarts the placement.
  if (TeleportPosition && !ticking_) AddUpdate();
  OnActionStart.Invoke();
}

void ActionTrigger::StopAction() {
  if (HumanoidBehavior* behavior = Behavior.Get()) behavior->StopAction();
  if (StateIK* ik = Ik.Get()) ik->SetIk(false);
  OnActionStop.Invoke();
}

void ActionTrigger::TickUpdate() {
  if (PositionSet) return;
  HumanoidBehavior* behavior = Behavior.Get();
  Transform* mark = TeleportPosition.Get();
  if (!behavior || !mark) {
    RemoveUpdate();
    return;
  }
  Transform& body = behavior->GetTransform();
  const float dt = Time::DeltaTime();
  if (!Lerp) {
    body.SetPositionAndRotation(mark->Position(), mark->Rotation());
    timer += dt;
    // The snap repeats each tick until the time is up; a timer of 0 gives exactly one snap.
    if (timer >= PositionSetTimer) {
      PositionSet = true;
      RemoveUpdate();
    }
    return;
  }
  // The fraction applies to the gap still left: a 0.02 s tick at LerpSpeed 5 gives 0.1, so 10 m
  // becomes 9, then 8.1. The clamp keeps a long tick from overshooting the mark.
  const float f = std::clamp(dt * LerpSpeed, 0.0f, 1.0f);
  body.SetPositionAndRotation(body.Position() + (mark->Position() - body.Position()) * f,
                              glm::slerp(body.Rotation(), mark->Rotation(), f));
  timer += dt;
  // The glide ends by elapsed time, not by arrival.
  if (timer >= PositionLerpTimer) {
    PositionSet = true;
    RemoveUpdate();
  }
}

void ActionTrigger::AddUpdate() {
  if (GameManager* gm = GameManager::Instance()) {
    gm->m_TickUpdate.Add<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
    // Set only once really subscribed, so without a manager a later SetAction tries again.
    ticking_ = true;
  }
}

void ActionTrigger::RemoveUpdate() {
  if (!ticking_) return;
  if (GameManager* gm = GameManager::Instance()) gm->m_TickUpdate.Remove<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
  ticking_ = false;
}

// Ends a placement still running, so the manager does not go on ticking a destroyed trigger.
void ActionTrigger::OnDestroy() { RemoveUpdate(); }

void ActionTrigger::Reflect(TypeBuilder<ActionTrigger>& t) {
  t.Field("IsPlayer", &ActionTrigger::IsPlayer)
      .Field("ActionToPerform", &ActionTrigger::ActionToPerform)
      .Field("Behavior", &ActionTrigger::Behavior)
      .Field("AnimationEvents", &ActionTrigger::AnimationEvents)
      .Field("TeleportPosition", &ActionTrigger::TeleportPosition)
      .Field("Lerp", &ActionTrigger::Lerp)
      .Field("LerpSpeed", &ActionTrigger::LerpSpeed)
      .Field("Ik", &ActionTrigger::Ik)
      .Field("OnActionStart", &ActionTrigger::OnActionStart)
      .Field("OnActionStop", &ActionTrigger::OnActionStop)
      .Field("PositionSetTimer", &ActionTrigger::PositionSetTimer)
      .Field("PositionLerpTimer", &ActionTrigger::PositionLerpTimer)
      .Operation("SetAction", &ActionTrigger::SetAction)
      .Operation("StopAction", &ActionTrigger::StopAction);
}

BC_REGISTER(ActionTrigger)
