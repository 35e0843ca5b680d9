// Slider values, visuals and pointer dragging.
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Operation("SetValue", &Slider::SetValue);
}

float Slider::Clamp(float v) const {
  // std::clamp needs its bounds in order, while minValue may be above maxValue.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Clamps on reading, so changed limits take effect at once, even before UpdateVisuals stores the
// result.
float Slider::Value() const { return Clamp(value_); }

// The value is stored before listeners run, so they read the new one, and a listener that sets the
// same value again stops at the comparison instead of recursing.
void Slider::Set(float value, bool notify) {
  const float v = Clamp(value);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
  // Equal limits would divide by zero below.
  if (minValue == maxValue) return 0;
  // Works for reversed limits too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  // Between 10 and 30, 0.25 becomes 15. This goes through SetValue, so listeners are told of a
  // change.
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  // Limits changed from code clamp the value here, quietly: this runs inside the layout walk,
  // where listeners must not rearrange the hierarchy.
  value_ = Clamp(value_);
  const int axis =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const float n = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo(0, 0), hi(1, 1);
    // At n = 0.25 the fill spans 0.75..1 when reversed and 0..0.25 otherwise; the other axis keeps
    // its full 0..1.
    if (reverse) {
      lo[axis] = 1 - n;
    } else {
      hi[axis] = n;
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo(0, 0), hi(1, 1);
    // Equal anchors on the sliding axis pin the handle to a point instead of stretching it.
    lo[axis] = hi[axis] = reverse ? 1 - n : n;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  // The track is the area the handle (or else the fill) moves in: that rect's parent.
  RectTransform* moving = handleRect.Get() ? handleRect.Get() : fillRect.Get();
  RectTransform* track = moving ? moving->ParentRectTransform() : nullptr;
  if (!track) track = GetRectTransform();
  Vector2 local;
  // If the pointer can't be mapped onto the track, the value stays as it was.
  if (!UiSystem::ScreenPointToLocal(*track, e.position, local)) return;
  const UiRect r = track->Rect();
  const int axis =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  const float size = r.Size()[axis];
  if (size <= 0) return;
  // On a track from -50 to 50, a pointer at -25 gives 25 / 100 = 0.25, or 0.75 when reversed.
  // Pointers beyond the ends are clamped by SetNormalizedValue.
  float n = (local[axis] - r.Min()[axis]) / size;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

// The base call records the press for the tint; the value then jumps to the pointer without
// waiting for a drag.
void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked on each drag event, so disabling the slider in mid-drag freezes its value.
  if (IsInteractable()) SetFromPointer(e);
}

}  // namespace engine

BC_REGISTER(engine::Slider)
