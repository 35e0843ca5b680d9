// A character's name, animator and current action. Actions are animator states entered with a
// short cross-fade, with the animator bool "Action" raised while one runs.
#pragma once

#include <string>

#include "core/AnimationEventTriggers.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class ActionTrigger;

class HumanoidBehavior : public engine::Behaviour {
  ENGINE_TYPE(HumanoidBehavior, engine::Behaviour)

 public:
  std::string CharacterName;
  engine::Ref<ActionTrigger> DefaultAction;
  std::string ActionPerforming;
  engine::Ref<ActionTrigger> CurrentTrigger;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<AnimationEventTriggers> AnimationTriggers;

  void Start() override;
  void Init();
  void SetAction(const std::string& action, ActionTrigger* trigger);
  void StopAction();
  void SetDefaultState();
  // Animation events named "ActionEvents" call it with their string parameter ("Hit").
  void ActionEvents(std::string str);
  // Turns about the vertical toward `t`, by frame time x `timer` of the way.
  void LookAt(engine::Transform* t, float timer);

  static void Reflect(engine::TypeBuilder<HumanoidBehavior>& t);
};
