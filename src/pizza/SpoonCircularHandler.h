// A spoon stirred round a bowl seen from above: dragged, it runs on a circle of `radius` about the
// centre at its own height, facing the centre; let go, it drifts back to where it started.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

class SpoonCircularHandler : public engine::Behaviour {
  ENGINE_TYPE(SpoonCircularHandler, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> centerPoint;
  float radius = 1.5f;
  bool isDragging = false;
  engine::Vector3 initPos{0, 0, 0};

  void Start() override { initPos = GetTransform().Position(); }
  void Update() override;
  void OnPointerPressed() override { isDragging = true; }
  void OnPointerReleased() override { isDragging = false; }
  // One dragged step towards the pointer's world point.
  void FollowPointer(const engine::Vector3& pointerWorld);

  static void Reflect(engine::TypeBuilder<SpoonCircularHandler>& t);
};
