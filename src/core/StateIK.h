// The hand IK of one action: pulls the character's hands to two target nodes while on.
#pragma once

#include "core/TransformPositionLerp.h"
#include "platform/anim/FullBodyIK.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class StateIK : public engine::Behaviour {
  ENGINE_TYPE(StateIK, engine::Behaviour)

 public:
  // Not switched by activation; only SetIk calls.
  bool Manual = false;
  bool IsPlayer = false;
  engine::Ref<engine::FullBodyIK> Body;
  bool EffectPostion = true;
  bool EffectRotation = true;
  engine::Ref<engine::Transform> RightHand;
  engine::Ref<engine::Transform> LeftHand;
  engine::Ref<TransformPositionLerp> m_lerp;
  engine::Vector3 DefaultPos{0};
  engine::Quaternion DefaultRot{1, 0, 0, 0};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetIk(bool status);
  void Reset();

  static void Reflect(engine::TypeBuilder<StateIK>& t);
};
