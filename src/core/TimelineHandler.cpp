// The character's hand-over to and from a cut-scene.
#include "core/TimelineHandler.h"

#include "core/TimelineManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"

using namespace engine;

// Must run while the animator still has its controller, because the one stored here is what
// IsTimeLine gives back later. IsTimeLine calls it on first use, just before it clears the
// controller.
void TimelineHandler::Init() {
  m_Animator = Ref<Animator>(GetComponent<Animator>());
  if (Animator* a = m_Animator.Get()) AnimatorController = a->runtimeAnimatorController();
  m_Grounder = Ref<GrounderIK>(GetComponent<GrounderIK>());
  m_TimelineManager = Ref<TimelineManager>(TimelineManager::Instance());
  isInit = true;
}

void TimelineHandler::IsTimeLine(bool timeline) {
  if (!isInit) Init();
  if (Animator* a = m_Animator.Get()) a->SetRuntimeAnimatorController(timeline ? nullptr : AnimatorController);
  // Ground IK is off during the cut-scene, so it does not adjust the pose that the timeline sets.
  if (GrounderIK* g = GetGameObject().GetComponentInChildren<GrounderIK>(true)) g->SetEnabled(!timeline);
  Transform* body = m_Character.Get();
  if (!body) return;
  if (timeline && body->Parent()) {
    // Detached so that the root can follow the body in LateUpdate without moving it in turn.
    body->SetParent(nullptr);
    return;
  }
  GameObject& root = GetGameObject();
  // The root is off while the body is put back under it, so its components are enabled again only
  // with the body in place.
  root.SetActive(false);
  body->SetParent(&GetTransform());
  root.SetActive(true);
}

void TimelineHandler::LateUpdate() {
  Transform* body = m_Character.Get();
  if (!isInit || !body) return;
  const TimelineManager* manager = m_TimelineManager.Get();
  if (manager && manager->IsTimelinePlaying) {
    // The detached body leads and the root copies its world pose, so the root is already where the
    // body stands when the two are joined again.
    GetTransform().SetPositionAndRotation(body->Position(), body->Rotation());
  } else if (body->Parent() == &GetTransform()) {
    body->SetLocalPosition({0, 0, 0});
    Quaternion q = body->LocalRotation();
    q.y = 0;
    body->SetLocalRotation(q);
  }
}

void TimelineHandler::Reflect(TypeBuilder<TimelineHandler>& t) {
  t.Field("m_Character", &TimelineHandler::m_Character)
      .Field("m_Animator", &TimelineHandler::m_Animator)
      .Field("m_Grounder", &TimelineHandler::m_Grounder)
      .Field("m_TimelineManager", &TimelineHandler::m_TimelineManager)
      .Operation("Init", &TimelineHandler::Init)
      .Operation("IsTimeLine", &TimelineHandler::IsTimeLine);
}

BC_REGISTER(TimelineHandler)
