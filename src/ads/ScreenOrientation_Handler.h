// On an in-house ad panel: keeps its layout right for the orientation for the first 2 s after it
// opens (every 0.1 s of real time), so turning the device while it appears is followed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class ScreenOrientation_Handler : public engine::Behaviour {
  ENGINE_TYPE(ScreenOrientation_Handler, engine::Behaviour)

 public:
  enum class InHouseType { AppOpen = 0, Native = 1 };

  InHouseType m_Inhouse = InHouseType::AppOpen;
  engine::Ref<engine::Transform> Landscape_Container;
  engine::Ref<engine::Transform> Potrait_Container;
  engine::Ref<engine::RectTransform> uiElement;

  void OnEnable() override;
  void OnDisable() override;
  void SetOrientation();
  static void SetImageTransform(engine::RectTransform* uiElement, engine::Vector2 pos, engine::Vector2 size);

  static void Reflect(engine::TypeBuilder<ScreenOrientation_Handler>& t);

 private:
  engine::RoutineHandle repeat_;
};
