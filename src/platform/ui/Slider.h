// A slider: a value between a minimum and a maximum shown by a fill bar and a handle, dragged
// by the pointer along its direction. Countdown bars set the value from code.
#pragma once

#include "platform/ui/FloatEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
  ENGINE_TYPE(Slider, Selectable)

 public:
  Ref<RectTransform> fillRect;    // stretched from the start edge to the value
  Ref<RectTransform> handleRect;  // placed at the value
  SliderDirection direction = SliderDirection::LeftToRight;
  // Changing these from code clamps the value (without notifying) at the next layout pass.
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  FloatEvent onValueChanged;  // with the new value, whenever it changes

  uint32_t Roles() const override { return kUiRoleSelectable | kUiRoleSlider; }

  float Value() const;
  // Clamped (and rounded with wholeNumbers); listeners hear it only when the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at minValue, 1 at maxValue.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  // Re-clamps after limit changes and moves the fill and handle anchors; run by the layout pass
  // before the slider's children are placed.
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  bool UseDragThreshold() const override { return false; }

  static void Reflect(TypeBuilder<Slider>& t);

 private:
  float Clamp(float v) const;
  void Set(float value, bool notify);
  void SetFromPointer(const PointerEventData& e);
  float value_ = 0;
};

}  // namespace engine
