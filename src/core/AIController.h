// Walks a character to a target node over the navigation mesh: the agent (on a child node) plans
// and steers, the character controller does the walking, and the agent is kept on the character.
#pragma once

#include "core/Kel_CharacterController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/nav/NavMeshAgent.h"

class AIController : public engine::Behaviour {
  ENGINE_TYPE(AIController, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> target;
  float StoppingDistance = 2;
  bool Debug = false;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<Kel_CharacterController> character;
  engine::Ref<engine::Transform> Player;
  engine::Ref<engine::Animator> m_Animator;

  void Start() override;
  void FixedUpdate() override;
  void Movement();
  // False while a path is being planned or farther than the stopping distance is left, and while
  // the agent still moves along a path; otherwise whether the path reaches the target.
  bool ReachDestination() const;
  void SetTarget(engine::Transform* t);
  void SetTargetPlayer();

  static void Reflect(engine::TypeBuilder<AIController>& t);
};
