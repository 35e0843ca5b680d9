/*
 * Drives one animator bool through a state's life, with separate values for entering, updating and
 * leaving. The update write repeats, so while the state runs it overrides whatever else set the
 * bool since the last pass.
 */
#include "core/m_AnimatorSetBool.h"

#include "platform/anim/Animator.h"

using namespace engine;

void m_AnimatorSetBool::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetBool(BoolString, BoolEnterValue);
}

void m_AnimatorSetBool::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  // Replaces the entry value at the first update unless the two fields agree.
  animator.SetBool(BoolString, BoolUpdate);
}

void m_AnimatorSetBool::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetBool(BoolString, BoolExitValue);
}

void m_AnimatorSetBool::Reflect(TypeBuilder<m_AnimatorSetBool>& t) {
  t.Field("BoolString", &m_AnimatorSetBool::BoolString)
      .Field("BoolEnterValue", &m_AnimatorSetBool::BoolEnterValue)
      .Field("BoolUpdate", &m_AnimatorSetBool::BoolUpdate)
      .Field("BoolExitValue", &m_AnimatorSetBool::BoolExitValue);
}

BC_REGISTER_STATE_BEHAVIOUR(m_AnimatorSetBool)
