// A drop zone of the pizza task: a trigger volume that accepts only the object last picked up on
// its way here (its target), takes it over and pulls it onto the drop point, then fires OnDrop.
#pragma once

#include <functional>

#include "core/TriggerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

class DragObject;

namespace Tov {

class Dropper : public TriggerEvents {
  ENGINE_TYPE(Tov::Dropper, TriggerEvents)

 public:
  // A callback slot taking an index; filled by the task, never invoked by the zone itself.
  using NextEvent = std::function<void(int)>;

  engine::Ref<engine::Transform> DropPos;
  // Pull speed: each frame the held object covers clamp(LerpTime * dt, 0, 1) of the way.
  float LerpTime = 10;
  engine::Ref<engine::GameObject> target;
  bool Reached = false;
  engine::Ref<engine::Collider> m_collider;
  engine::Ref<DragObject> dragger;
  NextEvent OnDropEvent;
  engine::SceneEvent OnDrop;

  void OnEnter(engine::Collider& other) override;
  void OnExit(engine::Collider& other) override;
  void Start() override;
  void Update() override;

  virtual void DropObject(DragObject* dragObject);
  virtual void ResetVal();
  void SetTarget(engine::GameObject* obj) { target = obj; }

  static void Reflect(engine::TypeBuilder<Dropper>& t);
};

}  // namespace Tov
