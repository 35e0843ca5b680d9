// The walking characters' locomotion: each step it takes a wished-for move (and a jump), keeps the
// character on the ground through its Grounder, turns it toward the move, leans its body, drives
// the animator's parameters and moves the rigid body from the animation's root motion or from the
// configured speeds.
#pragma once

#include "core/Grounder.h"
#include "core/MinMax.h"
#include "platform/anim/Animator.h"
#include "platform/anim/GrounderIK.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

class Kel_CharacterController : public engine::Behaviour {
  ENGINE_TYPE(Kel_CharacterController, engine::Behaviour)

 public:
  // The animated body (its node is the one leaned, and the one cameras follow).
  engine::Ref<engine::Animator> m_Character;
  bool UseRootMotion = true;
  float m_WalkMovementSpeed = 2;
  MinMax m_RunMovementSpeed{2, 5};
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_JumpPower = 12;
  float m_AirMovementSpeed = 5;
  float m_RunDampThreshold = 0.5f;
  float m_MoveSpeedMultiplier = 1;
  float m_AnimSpeedMultiplier = 1;
  float m_LeanAngle = 10;
  uint32_t ForwardMask = 0;
  float ForwarCastHeight = 0.5f;
  float ForwarCastDistance = 0.5f;
  engine::Ref<Grounder> m_Grounder;
  float m_GravityMultiplier = 2;
  float m_GroundCheckDistance = 0.2f;
  float m_GroundCheckDistanceOffset = 0.1f;
  uint32_t GroundMask = engine::Physics::DefaultRaycastLayers;

  engine::Ref<engine::Rigidbody> m_Rigidbody;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::CapsuleCollider> m_Capsule;
  engine::Ref<engine::Transform> m_Transform;
  engine::Ref<engine::GrounderIK> m_GrounderIK;

  bool m_IsGrounded = false;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  float m_RunAmount = 0;
  float m_OrigGroundCheckDistance = 0;
  float m_OrigGroundCheckOffsetDistance = 0;
  float m_AngleDiff = 0;
  engine::Vector3 m_GroundNormal{0, 1, 0};
  engine::Vector3 m_MoveDirection{0, 0, 1};
  bool m_Jumping = false;
  bool CanMoveForward = true;
  bool m_Strafing = false;
  bool Interacting = false;

  void Start() override;
  void OnDestroy() override;
  // One locomotion step toward the world-space `move` (normally 0..1 long).
  void Move(engine::Vector3 move, bool jump);
  // The ray ahead at ForwarCastHeight, ForwarCastDistance long, hits nothing of ForwardMask.
  bool CanMove(const engine::Vector3& direction) const;
  // The animation's step: sets the body's ground velocity (root motion or speeds) or its air speed.
  void OnAnimatorMove(const engine::Vector3& deltaPosition);

  static void Reflect(engine::TypeBuilder<Kel_CharacterController>& t);

 private:
  void HandleGroundedMovement(bool jump);
  void HandleAirborneMovement();
  void ApplyExtraTurnRotation(float dt);
  void UpdateAnimator(const engine::Vector3& move, float dt);
  void SetConstraints(bool grounded);
  bool started_ = false;
};
