// How big canvas units are on screen: a fixed factor, or scaled so a layout made for a reference
// resolution fits any screen, matching its width, its height or a blend of both.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public UiBehaviour {
  ENGINE_TYPE(CanvasScaler, UiBehaviour)

 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vector2 referenceResolution{800, 600};
  // 0 matches the width, 1 the height; between, a geometric blend of the two.
  float matchWidthOrHeight = 0;
  // World-space canvases: raster pixels per canvas unit for their texts.
  float dynamicPixelsPerUnit = 1;

  // Canvas units to pixels for a screen of this size.
  float ComputeScale(int screenWidth, int screenHeight) const;

  static void Reflect(TypeBuilder<CanvasScaler>& t);
};

}  // namespace engine
