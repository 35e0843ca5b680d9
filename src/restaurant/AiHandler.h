// One customer: walks in along the entry path, plays "Talk" at the till, shows its waiting timer
// while the order counts down, leaves cash when served, and walks out along the exit path to be
// removed at its end.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/path/PathFollower.h"

class AiHandler : public engine::Behaviour {
  ENGINE_TYPE(AiHandler, engine::Behaviour)

 public:
  float SpeedofAi = 1.5f;
  engine::Ref<engine::PathFollower> Moves;
  // Template of the cash left on the counter (carries PickCash).
  engine::Ref<engine::GameObject> CashTemplate;
  // The waiting timer above the customer; a child named "Fill" shows the share of time left.
  engine::Ref<engine::GameObject> Timer;

  // Walks in along the coordinator's entry path.
  void SplineHandlerToEnterShop();
  // Walks out along the exit path; removed at its end.
  void ExitFromShop();
  // The exit walk's last event destroys this customer.
  void RemoveThisAi();
  // Puts the scene's shared arrival event at the end of the walk in, with a listener that plays
  // `Name` on this customer when it arrives.
  void AssignListenerToEvents(std::string Name);
  void PlayAnimations(std::string AnimationName);
  // Cash on the counter, growing in over 1 s.
  void GiveCash();
  // Scales the timer's fill to the share of waiting time left (0..1).
  void ShowWaitLeft(float share);
  // Whether the customer is on its walk out (paid or not).
  bool Leaving() const { return leaving_; }

  static void Reflect(engine::TypeBuilder<AiHandler>& t);

 private:
  void DropArrivalListener();
  bool leaving_ = false;
  // This customer's own listener on the shared arrival event, removed when it leaves so that the
  // shared event does not collect one listener per customer of the day.
  engine::SceneEvent arrival_;
  engine::ListenerId arrivalListener_ = 0;
};
