// AIController: the navigation agent leads, the character controller follows.
#include "core/AIController.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"

using namespace engine;

// Start finds an agent below this object and a character controller on it, and hangs the agent's
// node under the character. Each fixed step then pulls the agent back to where the character
// really stands before Movement passes the agent's velocity to the controller. With either one
// absent, nothing moves.
void AIController::Start() {
  GameObject& self = GetGameObject();
  agent = Ref<NavMeshAgent>(self.GetComponentInChildren<NavMeshAgent>(true));
  character = Ref<Kel_CharacterController>(self.GetComponent<Kel_CharacterController>());
  m_Animator = Ref<Animator>(self.GetComponent<Animator>());
  NavMeshAgent* a = agent.Get();
  if (!a) return;
  a->SetEnabled(true);
  a->GetGameObject().SetActive(true);
  Transform* body = character.Get() ? &character->GetTransform() : &GetTransform();
  // An agent on the character's own node must not be made its own parent.
  if (&a->GetTransform() != body) a->GetTransform().SetParent(body);
  a->updatePosition = true;
  a->updateRotation = false;
}

void AIController::FixedUpdate() {
  NavMeshAgent* a = agent.Get();
  Kel_CharacterController* c = character.Get();
  if (!a || !c) return;
  Transform& node = a->GetTransform();
  const Vector3 at = c->GetTransform().Position();
  if (&node != &c->GetTransform()) {
    // Small drift is corrected by moving the node; beyond half a metre the agent is warped
    // instead.
    if (glm::length(node.Position() - at) > 0.5f) {
      a->Warp(at);
    } else {
      node.SetPosition(at);
    }
  }
  Movement();
}

void AIController::Movement() {
  NavMeshAgent* a = agent.Get();
  Kel_CharacterController* c = character.Get();
  if (!a || !c) return;
  if (Transform* t = target.Get()) {
    // The destination is renewed on every call, so a moving target is followed. The stopping
    // distance must be set before ReachDestination compares against it.
    a->Resume();
    a->SetDestination(t->Position());
    a->stoppingDistance = StoppingDistance;
    if (!ReachDestination()) {
      c->Move(a->Velocity(), false);
      return;
    }
  }
  // Without a target, or once arrived, the controller still gets a zero move.
  c->Move(Vector3(0), false);
}

bool AIController::ReachDestination() const {
  const NavMeshAgent* a = agent.Get();
  if (!a) return false;
  // With a stopping distance of 2, 2.5 left means not there; exactly 2 passes on to the velocity
  // check.
  if (a->PathPending() || a->RemainingDistance() > a->stoppingDistance) return false;
  if (a->HasPath() && glm::length(a->Velocity()) != 0) return false;
  return a->PathStatus() == NavMeshPathStatus::PathComplete;
}

void AIController::SetTarget(Transform* t) { target = Ref<Transform>(t); }

void AIController::SetTargetPlayer() {
  GameManager* gm = GameManager::Instance();
  GameObject* player = gm ? gm->Player.Get() : nullptr;
  target = Ref<Transform>(player ? &player->GetTransform() : nullptr);
}

void AIController::Reflect(TypeBuilder<AIController>& t) {
  t.Field("target", &AIController::target)
      .Field("StoppingDistance", &AIController::StoppingDistance)
      .Field("Debug", &AIController::Debug)
      .Field("agent", &AIController::agent)
      .Field("character", &AIController::character)
      .Field("Player", &AIController::Player)
      .Operation("SetTarget", &AIController::SetTarget)
      .Operation("SetTargetPlayer", &AIController::SetTargetPlayer)
      // Timelines send agents walking with "SetDestination" and a target object.
      .Operation("SetDestination", &AIController::SetTarget);
}

BC_REGISTER(AIController)
