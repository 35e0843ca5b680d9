// LookAtIKHandler: the look-at weight follows whether the character should look at the camera.
#include "core/LookAtIKHandler.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

// Fades a character's look-at IK from the game manager's tick list instead of its own Update.
// Enabling adds the tick, and disabling or destroying removes it, with ticking_ guarding against a
// double entry. Start tries again in case no game manager existed at OnEnable.
void LookAtIKHandler::Start() {
  if (!LIK.Get()) LIK = Ref<LookAtIK>(GetGameObject().GetComponentInChildren<LookAtIK>(true));
  if (!m_RigidBody.Get()) m_RigidBody = Ref<Rigidbody>(GetComponent<Rigidbody>());
  if (!ticking_) AddUpdate();
}

void LookAtIKHandler::OnEnable() { AddUpdate(); }
void LookAtIKHandler::OnDisable() { RemoveUpdate(); }
void LookAtIKHandler::OnDestroy() { RemoveUpdate(); }

void LookAtIKHandler::Handler() {
  Transform* c = cam.Get();
  LookAtIK* ik = LIK.Get();
  if (!c || !ik) return;
  const Transform& self = GetTransform();
  const Vector3 to = c->Position() - self.Position();
  const Vector3 fwd = self.Forward();
  float angle = 0;
  // A camera at the character's own position has no direction to normalize, so the angle stays 0.
  if (glm::length(to) > 1e-5f) {
    angle = std::acos(std::clamp(glm::dot(glm::normalize(to), glm::normalize(fwd)), -1.0f, 1.0f)) * 180.0f / glm::pi<float>();
  }
  // With viewAngle 90 the camera must be 45 degrees or more off the facing.
  look = angle >= viewAngle * 0.5f;
  float want = look ? 1.0f : 0.0f;
  // Moving faster than 1 overrides the angle and fades the look out.
  if (const Rigidbody* rb = m_RigidBody.Get(); rb && glm::length(rb->Velocity()) > 1) {
    look = false;
    want = 0;
  }
  // At 2 a second, a full fade takes half a second.
  w = math::MoveTowards(w, want, 2 * Time::DeltaTime());
  ik->target = Ref<Transform>(c);
  ik->weight = std::clamp(w, 0.0f, 1.0f);
}

void LookAtIKHandler::AddUpdate() {
  if (ticking_) return;
  if (GameManager* gm = GameManager::Instance()) {
    gm->m_TickUpdate.Add<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
    ticking_ = true;
  }
}

void LookAtIKHandler::RemoveUpdate() {
  if (!ticking_) return;
  if (GameManager* gm = GameManager::Instance()) gm->m_TickUpdate.Remove<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
  // Cleared even when the manager is already gone, so OnDestroy after OnDisable does nothing.
  ticking_ = false;
}

void LookAtIKHandler::Reflect(TypeBuilder<LookAtIKHandler>& t) {
  t.Field("cam", &LookAtIKHandler::cam).Field("viewAngle", &LookAtIKHandler::viewAngle).Field("LIK", &LookAtIKHandler::LIK);
}

BC_REGISTER(LookAtIKHandler)
