/*
 * Sets the animator bool named in BoolString to false when the state is left, and skips the call
 * while the name is empty.
 */
#include "core/m_AnimatorExitBool.h"

#include "platform/anim/Animator.h"

using namespace engine;

void m_AnimatorExitBool::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (!BoolString.empty()) animator.SetBool(BoolString, false);
}

void m_AnimatorExitBool::Reflect(TypeBuilder<m_AnimatorExitBool>& t) {
  t.Field("BoolString", &m_AnimatorExitBool::BoolString);
}

BC_REGISTER_STATE_BEHAVIOUR(m_AnimatorExitBool)
