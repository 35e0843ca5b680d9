// A spoon stirred inside a glass: pressed and dragged, it follows the pointer within a circle round
// the glass's centre (camera looking along Z) and keeps facing the centre.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

class DragSpoonInsideGlass : public engine::Behaviour {
  ENGINE_TYPE(DragSpoonInsideGlass, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> glassCenter;
  float maxRadius = 0.3f;
  engine::Ref<engine::Camera> mainCamera;
  bool isDragging = false;

  void Start() override;
  void Update() override;
  void OnPointerPressed() override { isDragging = true; }
  void OnPointerReleased() override { isDragging = false; }

  static void Reflect(engine::TypeBuilder<DragSpoonInsideGlass>& t);
};
