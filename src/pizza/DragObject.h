// One-finger dragging of a scene object across the screen (first touch, or the mouse). The object
// keeps its depth from the camera while dragged; released, it glides back to where it started. Its
// drop zone takes it over once the object enters the zone while being the zone's target.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace Tov {
class Dropper;
}

class DragObject : public engine::Behaviour {
  ENGINE_TYPE(DragObject, engine::Behaviour)

 public:
  engine::Vector3 Screen_Offset{0, 0, 0};
  // Return speed: each frame the object covers clamp(time * dt, 0, 1) of the way home.
  float time = 10;
  engine::Ref<Tov::Dropper> DropZone;
  engine::Vector3 screenSpace{0, 0, 0};
  engine::Vector3 offset{0, 0, 0};
  engine::Vector3 m_Transform{0, 0, 0};
  engine::Ref<engine::Camera> m_camera;
  engine::Ref<engine::Collider> m_collider;
  bool IsReached = false;
  bool InUse = false;
  engine::SceneEvent OnDrag;
  engine::SceneEvent OnDown;

  void Start() override;
  void Update() override;

  void HandleInput();
  void StartDrag(const engine::Vector3& inputPosition);
  void Drag(const engine::Vector3& inputPosition);
  void EndDrag() { InUse = false; }
  virtual void ReachedDestination(bool status);

  static void Reflect(engine::TypeBuilder<DragObject>& t);

 private:
  engine::Routine FindCamera();
  bool HitsMe(const engine::Vector2& screenPoint) const;
  engine::Vector3 PointerWorld(const engine::Vector3& inputPosition) const;
};
