// One authored action: the animator state a character enters, optional hand IK, a mark to stand
// on (snapped or glided to for a while) and start/stop events.
#pragma once

#include <string>

#include "core/AnimationEventTriggers.h"
#include "core/IUpdateOptimizer.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"

class HumanoidBehavior;
class StateIK;

class ActionTrigger : public engine::Behaviour, public IUpdateOptimizer {
  ENGINE_TYPE(ActionTrigger, engine::Behaviour)

 public:
  bool IsPlayer = false;
  std::string ActionToPerform;
  engine::Ref<HumanoidBehavior> Behavior;
  engine::Ref<AnimationEventTriggers> AnimationEvents;
  engine::Ref<engine::Transform> TeleportPosition;
  bool Lerp = false;
  float LerpSpeed = 1;
  engine::Ref<StateIK> Ik;
  engine::SceneEvent OnActionStart;
  engine::SceneEvent OnActionStop;
  float PositionSetTimer = 0;
  float PositionLerpTimer = 0;
  bool PositionSet = false;
  float timer = 0;

  void SetAction();
  void StopAction();
  void TickUpdate() override;
  void AddUpdate() override;
  void RemoveUpdate() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<ActionTrigger>& t);

 private:
  bool ticking_ = false;
};
