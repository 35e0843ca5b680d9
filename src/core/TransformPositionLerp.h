// Makes a node follow a bone of an animated character (a hand target riding along with a carried
// tray, say), optionally as the character's child while following.
#pragma once

#include "core/IUpdateOptimizer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class TransformPositionLerp : public engine::Behaviour, public IUpdateOptimizer {
  ENGINE_TYPE(TransformPositionLerp, engine::Behaviour)

 public:
  bool IsPlayer = false;
  bool MakeChild = false;
  engine::Ref<engine::Animator> m_Animator;
  engine::HumanBodyBones BoneToFollow = engine::HumanBodyBones::RightHand;
  engine::Vector3 PositionOffset{0};
  engine::Vector3 RotationOffset{0};
  bool LerpPosition = false;
  float PositionLerpTimer = 0;
  engine::Ref<engine::Transform> currentParent;
  float speed = 0;

  void OnEnable() override;
  void OnDisable() override;
  void StartLerp(bool value);
  void TickUpdate() override;
  void AddUpdate() override;
  void RemoveUpdate() override;

  static void Reflect(engine::TypeBuilder<TransformPositionLerp>& t);

 private:
  bool ticking_ = false;
};
