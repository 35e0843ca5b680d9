// Switching an action's hand IK.
#include "core/StateIK.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"

using namespace engine;

void StateIK::Awake() {
  // World pose, kept so that Reset can put the node back wherever its parent has moved since.
  DefaultPos = GetTransform().Position();
  DefaultRot = GetTransform().Rotation();
}

void StateIK::OnEnable() {
  if (!Manual) SetIk(true);
}

void StateIK::OnDisable() {
  if (!Manual) SetIk(false);
}

// Missing references are looked up at each call until found, so a player that appears after this
// object is still picked up by a later switch.
void StateIK::SetIk(bool status) {
  if (!m_lerp) m_lerp = Ref<TransformPositionLerp>(GetComponent<TransformPositionLerp>());
  if (IsPlayer && !Body) {
    GameManager* gm = GameManager::Instance();
    if (GameObject* player = gm ? gm->Player.Get() : nullptr) Body = Ref<FullBodyIK>(player->GetComponentInChildren<FullBodyIK>(true));
  }
  // Started before the body check, so the lerp runs even when there is no body to pull.
  if (TransformPositionLerp* l = m_lerp.Get()) l->StartLerp(status);
  FullBodyIK* body = Body.Get();
  if (!body) return;
  const float w = status ? 1.0f : 0.0f;
  auto hand = [&](IKLimb limb, Transform* target) {
    // A hand without a target keeps its effector as it was. With one, the weight jumps straight to
    // 1 or 0, and a weight whose Effect flag is off keeps its old value.
    if (!target) return;
    body->SetTarget(limb, target);
    IKEffector& e = body->Effector(limb);
    if (EffectPostion) e.positionWeight = w;
    if (EffectRotation) e.rotationWeight = w;
  };
  hand(IKLimb::RightHand, RightHand.Get());
  hand(IKLimb::LeftHand, LeftHand.Get());
}

void StateIK::Reset() {
  // Applies to Manual ones too, since that flag only stops the switching by activation.
  SetIk(false);
  GetTransform().SetPositionAndRotation(DefaultPos, DefaultRot);
}

void StateIK::Reflect(TypeBuilder<StateIK>& t) {
  t.Field("Manual", &StateIK::Manual)
      .Field("IsPlayer", &StateIK::IsPlayer)
      .Field("Body", &StateIK::Body)
      .Field("EffectPostion", &StateIK::EffectPostion)
      .Field("EffectRotation", &StateIK::EffectRotation)
      .Field("RightHand", &StateIK::RightHand)
      .Field("LeftHand", &StateIK::LeftHand)
      .Field("m_lerp", &StateIK::m_lerp)
      .Operation("SetIk", &StateIK::SetIk)
      .Operation("Reset", &StateIK::Reset);
}

BC_REGISTER(StateIK)
