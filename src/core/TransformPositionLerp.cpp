// Following a bone.
#include "core/TransformPositionLerp.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void TransformPositionLerp::OnEnable() { AddUpdate(); }
void TransformPositionLerp::OnDisable() { RemoveUpdate(); }

// Starting and stopping both reset the ramp, so a new follow begins slowly instead of at the last
// speed.
void TransformPositionLerp::StartLerp(bool value) {
  LerpPosition = value;
  if (MakeChild) {
    if (value) {
      // The parent is noted before SetParent replaces it; the stop branch needs it to put the node
      // back.
      currentParent = Ref<Transform>(GetTransform().Parent());
      if (Animator* a = m_Animator.Get()) GetTransform().SetParent(&a->GetTransform());
    } else if (Transform* back = currentParent.Get()) {
      GetTransform().SetParent(back);
    }
  }
  speed = 0;
  PositionLerpTimer = 0;
}

void TransformPositionLerp::TickUpdate() {
  Animator* a = m_Animator.Get();
  if (!LerpPosition || !a) return;
  const float dt = Time::DeltaTime();
  PositionLerpTimer += dt;
  // With 0.02 s ticks the speed is 20, 40, 60, so the share of the gap closed is 0.4, 0.8, then 1
  // after clamping: the node locks on at the third tick. From 100 s on the speed keeps its last
  // value.
  if (PositionLerpTimer < 100) speed = 1000 * PositionLerpTimer;
  Transform* bone = a->GetBoneTransform(BoneToFollow);
  if (!bone) return;
  Transform& me = GetTransform();
  // The offset turns with the node's own rotation, which at this point is still that of the
  // previous tick.
  const Vector3 target = bone->Position() + me.Rotation() * PositionOffset;
  me.SetPosition(me.Position() + (target - me.Position()) * std::clamp(dt * speed, 0.0f, 1.0f));
  // Rotation follows the animator's object, not the bone, and is set without easing.
  me.SetRotation(a->GetTransform().Rotation() * math::Euler(RotationOffset));
}

void TransformPositionLerp::AddUpdate() {
  // Keeps the node to one subscription. Without a GameManager ticking_ stays false, so a later
  // call can try again.
  if (ticking_) return;
  if (GameManager* gm = GameManager::Instance()) {
    gm->m_TickUpdate.Add<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
    ticking_ = true;
  }
}

void TransformPositionLerp::RemoveUpdate() {
  if (!ticking_) return;
  if (GameManager* gm = GameManager::Instance()) gm->m_TickUpdate.Remove<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
  // Cleared even when the manager is gone, so the next enable can subscribe anew.
  ticking_ = false;
}

void TransformPositionLerp::Reflect(TypeBuilder<TransformPositionLerp>& t) {
  t.Field("IsPlayer", &TransformPositionLerp::IsPlayer)
      .Field("MakeChild", &TransformPositionLerp::MakeChild)
      .Field("m_Animator", &TransformPositionLerp::m_Animator)
      .Field("BoneToFollow", &TransformPositionLerp::BoneToFollow)
      .Field("PositionOffset", &TransformPositionLerp::PositionOffset)
      .Field("RotationOffset", &TransformPositionLerp::RotationOffset)
      .Field("LerpPosition", &TransformPositionLerp::LerpPosition)
      .Operation("StartLerp", &TransformPositionLerp::StartLerp);
}

BC_REGISTER(TransformPositionLerp)
