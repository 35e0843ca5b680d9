// On the root of a character that cut-scenes animate: hands the body (an animator on a child) to
// the timeline and takes it back, and keeps the root travelling with the body meanwhile.
#pragma once

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/anim/GrounderIK.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class TimelineManager;

class TimelineHandler : public engine::Behaviour {
  ENGINE_TYPE(TimelineHandler, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> m_Character;
  std::shared_ptr<engine::AnimatorController> AnimatorController;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::GrounderIK> m_Grounder;
  engine::Ref<TimelineManager> m_TimelineManager;
  bool isInit = false;

  void Init();
  void IsTimeLine(bool timeline);
  void LateUpdate() override;

  static void Reflect(engine::TypeBuilder<TimelineHandler>& t);
};
