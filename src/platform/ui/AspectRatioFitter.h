// Keeps a rect transform at a width-to-height ratio: one side follows the other, or the rectangle
// fits inside (or covers) its parent. Applied by every layout pass before the object is placed.
#pragma once

#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class AspectRatioFitter : public UiBehaviour {
  ENGINE_TYPE(AspectRatioFitter, UiBehaviour)

 public:
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;  // width / height

  uint32_t Roles() const override { return kUiRoleFitter; }
  // Adjusts `rect` for a parent rectangle of this size.
  void Apply(RectTransform& rect, const Vector2& parentSize) const;

  static void Reflect(TypeBuilder<AspectRatioFitter>& t);
};

}  // namespace engine
