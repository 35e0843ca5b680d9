// Kel_CharacterController: grounded / airborne locomotion over a rigid body, with the animator's
// "Walk", "Turn", "Run", "OnGround", "CanMove", "JumpHeight", "JumpForward" and "AngleDeltaRad".
#include "core/Kel_CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {
// Drives a rigid-body character in two stages that share member state. Move turns a wished-for
// direction into ground contact and forward, run and turn amounts, rotates the character and feeds
// the animator. The root-motion handler that Start installs on the animator calls OnAnimatorMove,
// which reads those amounts and sets the body's horizontal velocity. A jump shrinks the ground
// check so the character can leave the floor, and falling restores it. Move does nothing until
// Start has run and a Grounder is assigned.
float Heading(const Vector3& v) { return std::atan2(v.x, v.z) * 180.0f / glm::pi<float>(); }
}  // namespace

void Kel_CharacterController::Start() {
  GameObject& self = GetGameObject();
  // The root's own animator; a character whose animator sits on its body child uses that one.
  m_Animator = Ref<Animator>(self.GetComponent<Animator>());
  if (!m_Animator.Get()) m_Animator = m_Character;
  m_Rigidbody = Ref<Rigidbody>(self.GetComponent<Rigidbody>());
  m_Capsule = Ref<CapsuleCollider>(self.GetComponent<CapsuleCollider>());
  m_GrounderIK = Ref<GrounderIK>(self.GetComponentInChildren<GrounderIK>(true));
  if (Rigidbody* rb = m_Rigidbody.Get()) {
    rb->SetUseGravity(true);
    // Physics may not tip the character over; turning about the vertical stays free.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  }
  m_Transform = Ref<Transform>(&GetTransform());
  // Jumping and rising overwrite the check distances, so the configured values are kept here for
  // the fall.
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
  m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;
  if (!m_Grounder.Get()) Log::Error("There is No Grounder Assign To this Object");
  if (Animator* a = m_Animator.Get()) {
    a->SetRootMotionHandler([this](Animator&, const Vector3& delta, const Quaternion&) { OnAnimatorMove(delta); });
  }
  started_ = true;
}

// The handler holds a bare `this`, so it must be taken off an animator that may outlive this
// component.
void Kel_CharacterController::OnDestroy() {
  if (Animator* a = m_Animator.Get()) a->SetRootMotionHandler(nullptr);
}

void Kel_CharacterController::Move(Vector3 move, bool jump) {
  Grounder* grounder = m_Grounder.Get();
  if (!grounder || !started_) return;
  Transform& self = GetTransform();
  const float dt = Time::DeltaTime();
  // Interacting was read from the animator at the end of the previous Move, so it takes effect one
  // call late.
  if (Interacting) move = Vector3(0);
  m_MoveDirection = glm::length(move) == 0 ? self.Forward() : move;
  // Only longer moves are cut to length 1; a shorter one keeps its length, so a half-pushed stick
  // gives a forward amount of up to 0.5.
  if (glm::length(move) > 1) {
    const float len = glm::length(move);
    move = len < 1e-5f ? Vector3(0) : move / len;
  }
  const Vector3 local = self.InverseTransformDirection(move);
  // The check uses the distances left by the previous call: zero right after a jump, 0.01 while
  // rising, the configured ones otherwise.
  m_IsGrounded = grounder->Grounded(&self, m_GroundCheckDistance, m_GroundCheckDistanceOffset, GroundMask, this);
  if (m_IsGrounded) {
    HandleGroundedMovement(jump);
  } else {
    HandleAirborneMovement();
  }
  CanMoveForward = CanMove(self.Forward());
  // A blocked way stops forward motion only; the turn amount below still lets the character turn
  // away from the obstacle.
  m_ForwardAmount = CanMoveForward ? local.z : 0;
  m_RunAmount = m_ForwardAmount >= 0 ? 100 * std::min(m_ForwardAmount, 1.0f) : 0;
  m_TurnAmount = std::atan2(local.x, local.z);
  ApplyExtraTurnRotation(dt);

  // Measured after the turn above, so it is the angle still left. It is wrapped into (-180, 180]:
  // a move heading of -170 against a facing of 170 gives -340, then 20, the short way round.
  float diff = Heading(m_MoveDirection) - Heading(self.Forward());
  while (diff < 0) diff += 360;
  while (diff >= 360) diff -= 360;
  if (diff > 180) diff -= 360;
  m_AngleDiff = diff;

  Animator* body = m_Character.Get();
  // Leans a separate body node only; on the root the lean would overwrite the facing that Move has
  // just turned.
  if (m_IsGrounded && body && &body->GetTransform() != &self) {
    const float r = std::clamp(m_RunAmount, 0.0f, 1.0f);
    const Quaternion lean = math::Euler(local.z * m_LeanAngle * r, 0, -local.x * m_LeanAngle);
    Transform& bt = body->GetTransform();
    bt.SetLocalRotation(math::Slerp(bt.LocalRotation(), lean, std::clamp(5 * dt, 0.0f, 1.0f)));
  }
  UpdateAnimator(move, dt);
  // The foot IK weight changes by 2 a second, so going from 1 on the ground to 0.5 in the air
  // takes a quarter of a second.
  if (GrounderIK* ik = m_GrounderIK.Get()) ik->weight = math::MoveTowards(ik->weight, m_IsGrounded ? 1.0f : 0.5f, 2 * dt);
  // Runs last because a jump in this same call has cleared m_IsGrounded, and the height must then
  // stay unfrozen.
  SetConstraints(m_IsGrounded);
}

// On the ground the height is frozen, since the Grounder sets it through the transform and gravity
// would pull against that. The constraints are written only when they differ.
void Kel_CharacterController::SetConstraints(bool grounded) {
  Rigidbody* rb = m_Rigidbody.Get();
  if (!rb) return;
  RigidbodyConstraints c = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
  if (grounded) c = c | RigidbodyConstraints::FreezePositionY;
  if (rb->Constraints() != c) rb->SetConstraints(c);
}

void Kel_CharacterController::HandleGroundedMovement(bool jump) {
  if (!jump || !m_IsGrounded) return;
  if (Animator* a = m_Animator.Get()) {
    a->CrossFadeInFixedTime("Jump", 0.1f);
    a->applyRootMotion = false;
  }
  // With the normal check length the rays would still reach the floor on the next Move and pull
  // the character back down.
  m_GroundCheckDistance = 0;
  m_GroundCheckDistanceOffset = 0;
  if (Rigidbody* rb = m_Rigidbody.Get()) {
    // Frees the height before the upward velocity is set; the horizontal velocity carries over
    // into the jump.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    const Vector3 v = rb->Velocity();
    rb->SetVelocity({v.x, m_JumpPower, v.z});
  }
  m_IsGrounded = false;
}

void Kel_CharacterController::HandleAirborneMovement() {
  Rigidbody* rb = m_Rigidbody.Get();
  if (!rb) return;
  const Vector3 g = Physics::Gravity();
  // The body's own gravity already supplies one g, so only the rest is added: a multiplier of 2
  // adds g * 2 - g, one more g.
  rb->AddForce(g * m_GravityMultiplier - g);
  // Falling brings back the full check so that landing is noticed; while rising it stays at 0.01
  // to keep the floor just left out of reach.
  if (rb->Velocity().y < 0) {
    m_GroundCheckDistance = m_OrigGroundCheckDistance;
    m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
  } else {
    m_GroundCheckDistance = 0.01f;
    m_GroundCheckDistanceOffset = 0.01f;
  }
}

bool Kel_CharacterController::CanMove(const Vector3& direction) const {
  // An empty mask or a distance of zero or less switches the obstacle check off, and the default
  // mask is empty.
  if (ForwarCastDistance <= 0 || ForwardMask == 0) return true;
  const Vector3 origin = GetTransform().Position() + Vector3(0, ForwarCastHeight, 0);
  return !Physics::Raycast(origin, direction, ForwarCastDistance, ForwardMask, QueryTriggerInteraction::Ignore);
}

// The turn amount is in radians, so it scales the rate and the turn slows as it nears its goal. A
// move straight to the right has no forward part and uses the stationary speed: 1.57 * 180, about
// 283 degrees a second.
void Kel_CharacterController::ApplyExtraTurnRotation(float dt) {
  const float speed = math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, std::max(m_ForwardAmount, 0.0f));
  GetTransform().Rotate({0, m_TurnAmount * speed * dt, 0});
}

void Kel_CharacterController::UpdateAnimator(const Vector3& move, float dt) {
  Animator* a = m_Animator.Get();
  if (!a) return;
  // These two flags are owned by the animator and only read here: m_Jumping steers OnAnimatorMove,
  // Interacting the next Move.
  m_Jumping = a->GetBool("Jumping");
  Interacting = a->GetBool("Interacting");
  a->SetFloat("Walk", m_ForwardAmount > 0.1f ? 1.0f : 0.0f);
  a->SetFloat("Turn", m_TurnAmount, 0.1f, dt);
  a->SetFloat("Run", m_ForwardAmount > 0.75f ? m_RunAmount : 3.0f, m_RunDampThreshold, dt);
  a->SetBool("OnGround", m_IsGrounded);
  a->SetBool("CanMove", CanMoveForward);
  const Rigidbody* rb = m_Rigidbody.Get();
  a->SetFloat("JumpHeight", m_IsGrounded || !rb ? 0.0f : rb->Velocity().y, 0.1f, dt);
  a->SetFloat("JumpForward", m_ForwardAmount, 0.1f, dt);
  // Picks the landing state by whether the character is moving on. The name check keeps the
  // cross-fade from restarting once that state is current.
  if (m_Jumping && m_IsGrounded) {
    const AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
    if (m_ForwardAmount <= 0.1f && !state.IsName("Land")) {
      a->CrossFadeInFixedTime("Land", 0.1f);
    } else if (m_ForwardAmount > 0.1f && !state.IsName("RunLand")) {
      a->CrossFadeInFixedTime("RunLand", 0.1f);
    }
  }
  a->SetFloat("AngleDeltaRad", m_AngleDiff * glm::pi<float>() / 180.0f);
  a->speed = m_IsGrounded && glm::length(move) > 0 ? m_AnimSpeedMultiplier : 1.0f;
}

void Kel_CharacterController::OnAnimatorMove(const Vector3& deltaPosition) {
  Rigidbody* rb = m_Rigidbody.Get();
  if (!rb) return;
  const float dt = Time::DeltaTime();
  const Vector3 keep = rb->Velocity();
  const Transform& self = GetTransform();
  Vector3 v;
  if (m_IsGrounded && !m_Jumping && dt > 0) {
    if (UseRootMotion) {
      // Distance over frame time gives a velocity: 0.1 units in 0.02 s is 5 a second. The dt > 0
      // test above guards this division.
      v = deltaPosition * m_MoveSpeedMultiplier / dt;
    } else {
      const float speed = m_ForwardAmount < 0.75f
                              ? m_WalkMovementSpeed
                              : m_RunMovementSpeed.Min() + (m_RunMovementSpeed.Max() - m_RunMovementSpeed.Min()) *
                                                               std::clamp(m_RunAmount, 0.0f, 1.0f);
      v = m_Strafing ? self.Forward() * m_MoveSpeedMultiplier * m_ForwardAmount +
                           self.Right() * m_MoveSpeedMultiplier * m_TurnAmount
                     : self.Forward() * m_ForwardAmount * speed;
    }
  } else if (m_Animator.Get() && m_Capsule.Get()) {
    v = self.Forward() * m_AirMovementSpeed * m_ForwardAmount;
  } else {
    return;
  }
  // The vertical speed is kept, so a jump's impulse and gravity survive the horizontal steering.
  rb->SetVelocity({v.x, keep.y, v.z});
}

void Kel_CharacterController::Reflect(TypeBuilder<Kel_CharacterController>& t) {
  t.Field("m_Character", &Kel_CharacterController::m_Character)
      .Field("UseRootMotion", &Kel_CharacterController::UseRootMotion)
      .Field("m_WalkMovementSpeed", &Kel_CharacterController::m_WalkMovementSpeed)
      .Field("m_RunMovementSpeed", &Kel_CharacterController::m_RunMovementSpeed)
      .Field("m_MovingTurnSpeed", &Kel_CharacterController::m_MovingTurnSpeed)
      .Field("m_StationaryTurnSpeed", &Kel_CharacterController::m_StationaryTurnSpeed)
      .Field("m_JumpPower", &Kel_CharacterController::m_JumpPower)
      .Field("m_AirMovementSpeed", &Kel_CharacterController::m_AirMovementSpeed)
      .Field("m_RunDampThreshold", &Kel_CharacterController::m_RunDampThreshold)
      .Field("m_MoveSpeedMultiplier", &Kel_CharacterController::m_MoveSpeedMultiplier)
      .Field("m_AnimSpeedMultiplier", &Kel_CharacterController::m_AnimSpeedMultiplier)
      .Field("m_LeanAngle", &Kel_CharacterController::m_LeanAngle)
      .Field("ForwardMask", &Kel_CharacterController::ForwardMask)
      .Field("ForwarCastHeight", &Kel_CharacterController::ForwarCastHeight)
      .Field("ForwarCastDistance", &Kel_CharacterController::ForwarCastDistance)
      .Field("m_Grounder", &Kel_CharacterController::m_Grounder)
      .Field("m_GravityMultiplier", &Kel_CharacterController::m_GravityMultiplier)
      .Field("m_GroundCheckDistance", &Kel_CharacterController::m_GroundCheckDistance)
      .Field("m_GroundCheckDistanceOffset", &Kel_CharacterController::m_GroundCheckDistanceOffset)
      .Field("GroundMask", &Kel_CharacterController::GroundMask)
      .Field("m_Strafing", &Kel_CharacterController::m_Strafing);
}

BC_REGISTER(Kel_CharacterController)
