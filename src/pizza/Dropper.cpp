// Tov::Dropper: the drop zone that takes over its target.
#include "pizza/Dropper.h"

#include <algorithm>

#include "pizza/DragObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"

using namespace engine;

namespace Tov {

void Dropper::Start() { m_collider = Ref<Collider>(GetComponent<Collider>()); }

void Dropper::OnEnter(Collider& other) {
  TriggerEvents::OnEnter(other);
  GameObject* wanted = target.Get();
  if (!wanted || &other.GetGameObject() != wanted) return;
  DropObject(wanted->GetComponent<DragObject>());
}

void Dropper::OnExit(Collider& other) { TriggerEvents::OnExit(other); }

void Dropper::Update() {
  if (!Reached) return;
  DragObject* held = dragger.Get();
  Transform* point = DropPos.Get();
  if (!held || !point) return;
  Transform& t = held->GetTransform();
  const float k = std::clamp(LerpTime * Time::DeltaTime(), 0.0f, 1.0f);
  const Vector3 p = t.Position();
  t.SetPosition(p + (point->Position() - p) * k);
}

void Dropper::DropObject(DragObject* dragObject) {
  if (!dragObject || Reached) return;
  dragger = Ref<DragObject>(dragObject);
  dragObject->ReachedDestination(true);
  // Taken mid-drag: the object will not see the finger lift, so its drag ends here.
  dragObject->EndDrag();
  dragObject->SetEnabled(false);
  dragObject->GetTransform().SetParent(DropPos.Get(), true);
  Reached = true;
  if (Collider* c = m_collider.Get()) c->SetEnabled(false);
  OnDrop.Invoke();
}

void Dropper::ResetVal() {
  DragObject* held = dragger.Get();
  if (held) {
    held->ReachedDestination(false);
    held->SetEnabled(true);
    held->GetTransform().SetParent(nullptr, true);
  }
  Reached = false;
  // The handed-back object still sits inside the zone: forget it as the target, or the zone would
  // take it straight back when its collider comes on. The next drag towards it sets a new one.
  target.Reset();
  if (Collider* c = m_collider.Get()) c->SetEnabled(true);
}

void Dropper::Reflect(TypeBuilder<Dropper>& t) {
  t.Field("DropPos", &Dropper::DropPos)
      .Field("LerpTime", &Dropper::LerpTime)
      .Field("target", &Dropper::target)
      .Field("Reached", &Dropper::Reached)
      .Field("OnDrop", &Dropper::OnDrop)
      .Operation("SetTarget", &Dropper::SetTarget)
      .Operation("ResetVal", &Dropper::ResetVal);
}

}  // namespace Tov

BC_REGISTER(Tov::Dropper)
