// Turns a character's head toward the camera with look-at IK while it stands (the camera outside
// half its view angle), easing the IK weight in and out.
#pragma once

#include "core/IUpdateOptimizer.h"
#include "platform/anim/LookAtIK.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"

class LookAtIKHandler : public engine::Behaviour, public IUpdateOptimizer {
  ENGINE_TYPE(LookAtIKHandler, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> cam;
  float viewAngle = 90;
  engine::Ref<engine::LookAtIK> LIK;
  engine::Ref<engine::Rigidbody> m_RigidBody;
  bool look = false;
  float w = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Handler();
  void AddUpdate() override;
  void RemoveUpdate() override;
  void TickUpdate() override { Handler(); }

  static void Reflect(engine::TypeBuilder<LookAtIKHandler>& t);

 private:
  bool ticking_ = false;
};
