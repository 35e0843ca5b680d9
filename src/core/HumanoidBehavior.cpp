// Character actions.
#include "core/HumanoidBehavior.h"

#include "core/ActionTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

// Plays named actions on a character's animator and keeps the current action's name and trigger.
// Start caches the animator before it fires the default trigger, so anything that trigger plays
// can find it. SetAction raises the "Action" bool and StopAction lowers it, each with a
// cross-fade. Without an animator, SetAction still records the name and trigger.
void HumanoidBehavior::Start() { Init(); }

void HumanoidBehavior::Init() {
  m_Animator = Ref<Animator>(GetComponent<Animator>());
  if (ActionTrigger* d = DefaultAction.Get()) d->SetAction();
}

void HumanoidBehavior::SetAction(const std::string& action, ActionTrigger* trigger) {
  CurrentTrigger = Ref<ActionTrigger>(trigger);
  ActionPerforming = action;
  if (Animator* a = m_Animator.Get()) {
    a->CrossFadeInFixedTime(action, 0.1f);
    a->SetBool("Action", true);
  }
}

// Leaves ActionPerforming and CurrentTrigger as the last SetAction set them; only the animator
// changes.
void HumanoidBehavior::StopAction() {
  if (Animator* a = m_Animator.Get()) {
    a->SetBool("Action", false);
    a->CrossFadeInFixedTime("None", 0.1f);
  }
}

void HumanoidBehavior::SetDefaultState() {
  if (ActionTrigger* d = DefaultAction.Get()) d->SetAction();
}

void HumanoidBehavior::ActionEvents(std::string str) {
  if (AnimationEventTriggers* t = AnimationTriggers.Get()) t->EventTrigger(str);
}

void HumanoidBehavior::LookAt(Transform* t, float timer) {
  if (!t) return;
  Transform& me = GetTransform();
  Vector3 to = t->Position() - me.Position();
  // Dropping the height difference keeps the character upright; a target straight above or below
  // then gives no direction, and the turn is skipped.
  to.y = 0;
  if (glm::length(to) < 1e-5f) return;
  const Quaternion look = math::LookRotation(glm::normalize(to));
  // Covers a share of the remaining angle: a 0.02 s frame with `timer` 5 turns a tenth of it.
  me.SetRotation(glm::slerp(me.Rotation(), look, std::clamp(Time::DeltaTime() * timer, 0.0f, 1.0f)));
}

void HumanoidBehavior::Reflect(TypeBuilder<HumanoidBehavior>& t) {
  t.Field("CharacterName", &HumanoidBehavior::CharacterName)
      .Field("DefaultAction", &HumanoidBehavior::DefaultAction)
      .Field("ActionPerforming", &HumanoidBehavior::ActionPerforming)
      .Field("CurrentTrigger", &HumanoidBehavior::CurrentTrigger)
      .Field("m_Animator", &HumanoidBehavior::m_Animator)
      .Field("AnimationTriggers", &HumanoidBehavior::AnimationTriggers)
      .Operation("StopAction", &HumanoidBehavior::StopAction)
      .Operation("SetDefaultState", &HumanoidBehavior::SetDefaultState)
      .Operation("ActionEvents", &HumanoidBehavior::ActionEvents);
}

BC_REGISTER(HumanoidBehavior)
