// A state behaviour: clears an animator bool when its state is left.
#pragma once

#include <string>

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"

class m_AnimatorExitBool : public engine::StateMachineBehaviour {
  ENGINE_TYPE(m_AnimatorExitBool, engine::StateMachineBehaviour)

 public:
  std::string BoolString;

  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

  static void Reflect(engine::TypeBuilder<m_AnimatorExitBool>& t);
};
