// DragObject: pick, drag at constant depth, glide home.
#include "pizza/DragObject.h"

#include <algorithm>

#include "core/CameraManager.h"
#include "pizza/Dropper.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

using namespace engine;

// Each frame moves the object home unless it is held, then reads the pointer, which may start,
// continue or end a drag. Start records the home position and begins the search for the camera;
// until that is found HitsMe fails and nothing can be picked up. InUse marks a running drag, and
// IsReached stops both gliding and input while a drop zone holds the object.
void DragObject::Start() {
  m_Transform = GetTransform().Position();
  m_collider = Ref<Collider>(GetComponent<Collider>());
  StartCoroutine(FindCamera());
}

Routine DragObject::FindCamera() {
  while (!CameraManager::Instance()) co_await NextFrame();
  // The camera is the one on the brain's own object; without a brain m_camera stays unset.
  if (CameraBrain* brain = CameraManager::Instance()->CameraBrain.Get()) {
    m_camera = Ref<Camera>(brain->GetComponent<Camera>());
  }
}

void DragObject::Update() {
  if (IsReached) return;
  if (!InUse) {
    Transform& t = GetTransform();
    // With time 10 and a 0.02 s frame, k is 0.2, a fifth of the remaining way. A 0.15 s frame
    // would give 1.5 and overshoot home, hence the clamp.
    const float k = std::clamp(time * Time::DeltaTime(), 0.0f, 1.0f);
    const Vector3 p = t.Position();
    t.SetPosition(p + (m_Transform - p) * k);
  }
  HandleInput();
}

bool DragObject::HitsMe(const Vector2& screenPoint) const {
  const Camera* cam = m_camera.Get();
  const Collider* mine = m_collider.Get();
  if (!cam || !mine) return false;
  auto hit = Physics::RaycastFromScreen(*cam, screenPoint);
  // A hit on some other collider does not count, so only the object under the pointer starts its
  // drag.
  return hit && hit->collider == mine;
}

void DragObject::HandleInput() {
  if (IsReached) return;
  if (Input::TouchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    const Vector3 at(touch.position.x, touch.position.y, 0);
    switch (touch.phase) {
      case TouchPhase::Began:
        if (HitsMe(touch.position)) StartDrag(at);
        break;
      case TouchPhase::Moved:
        if (InUse) Drag(at);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        InUse = false;
        break;
      case TouchPhase::Stationary:
        break;
    }
    // While a finger is down the mouse branch is skipped, so one press is not handled twice.
    return;
  }
  const Vector3 mouse = Input::MousePosition();
  if (Input::GetMouseButtonDown(0)) {
    if (HitsMe(Vector2(mouse.x, mouse.y))) {
      StartDrag(mouse);
      Log::Debug(GetGameObject().Name());
    }
  } else if (Input::GetMouseButton(0) && InUse) {
    Drag(mouse);
  } else if (Input::GetMouseButtonUp(0) && InUse) {
    InUse = false;
  }
}

Vector3 DragObject::PointerWorld(const Vector3& inputPosition) const {
  const Camera* cam = m_camera.Get();
  if (!cam) return GetTransform().Position();
  return cam->ScreenToWorldPoint(Vector3(inputPosition.x, inputPosition.y, screenSpace.z));
}

void DragObject::StartDrag(const Vector3& inputPosition) {
  if (Tov::Dropper* zone = DropZone.Get()) zone->SetTarget(&GetGameObject());
  InUse = true;
  // Must come before PointerWorld, which uses screenSpace.z as the depth for the whole drag.
  if (const Camera* cam = m_camera.Get()) screenSpace = cam->WorldToScreenPoint(GetTransform().Position());
  // Keeps the grabbed spot under the pointer; without the offset the object's origin would jump to
  // it.
  offset = GetTransform().Position() - PointerWorld(inputPosition);
  OnDown.Invoke();
}

void DragObject::Drag(const Vector3& inputPosition) {
  GetTransform().SetPosition(PointerWorld(inputPosition) + offset);
  OnDrag.Invoke();
}

void DragObject::ReachedDestination(bool status) {
  IsReached = status;
  // The collider goes off while the object is held and comes back with status false.
  if (Collider* c = m_collider.Get()) c->SetEnabled(!status);
}

void DragObject::Reflect(TypeBuilder<DragObject>& t) {
  t.Field("Screen_Offset", &DragObject::Screen_Offset)
      .Field("time", &DragObject::time)
      .Field("DropZone", &DragObject::DropZone)
      .Field("IsReached", &DragObject::IsReached)
      .Field("InUse", &DragObject::InUse)
      .Field("OnDrag", &DragObject::OnDrag)
      .Field("OnDown", &DragObject::OnDown)
      .Operation("EndDrag", &DragObject::EndDrag)
      .Operation("ReachedDestination", &DragObject::ReachedDestination);
}

BC_REGISTER(DragObject)
