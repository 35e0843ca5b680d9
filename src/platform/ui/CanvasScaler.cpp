// The reference-resolution scale.
#include "platform/ui/CanvasScaler.h"

#include "platform/core/Registrar.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns a screen size into the factor from canvas units to pixels, either fixed or relative to the
// reference resolution. ComputeScale keeps no state, and unusable settings fall back to 1.
void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit);
}

float CanvasScaler::ComputeScale(int screenWidth, int screenHeight) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blending in log space: halfway between a 2x wider and a 2x shorter screen is scale 1.
  const float logW = std::log2(static_cast<float>(std::max(1, screenWidth)) / referenceResolution.x);
  // Sizes are raised to at least 1 because the logarithm of zero is not finite.
  const float logH = std::log2(static_cast<float>(std::max(1, screenHeight)) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With reference 800x600 and a 1600x600 screen, logW is 1 and logH is 0: match 0 gives 2, match
  // 1 gives 1, and 0.5 gives about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine

BC_REGISTER(engine::CanvasScaler)
