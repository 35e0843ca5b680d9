// A state behaviour: sets an animator bool when its state is entered, on every pass of it, and
// when it is left.
#pragma once

#include <string>

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"

class m_AnimatorSetBool : public engine::StateMachineBehaviour {
  ENGINE_TYPE(m_AnimatorSetBool, engine::StateMachineBehaviour)

 public:
  std::string BoolString = "StickToGround";
  bool BoolEnterValue = false;
  bool BoolUpdate = false;
  bool BoolExitValue = false;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

  static void Reflect(engine::TypeBuilder<m_AnimatorSetBool>& t);
};
