// Aspect fitting by mode.
#include "platform/ui/AspectRatioFitter.h"

#include "platform/core/Registrar.h"

#include <algorithm>

namespace engine {

// Rewrites a rect's size so that width divided by height equals the ratio. Apply keeps no state
// and changes only the rect it is given. The two one-axis modes touch a single component of
// sizeDelta, while the two parent modes also overwrite the anchors and the position.
void AspectRatioFitter::Reflect(TypeBuilder<AspectRatioFitter>& t) {
  t.Field("aspectMode", &AspectRatioFitter::aspectMode).Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

void AspectRatioFitter::Apply(RectTransform& rect, const Vector2& parentSize) const {
  // Written as a negated test so that NaN is refused along with zero and negative ratios; the rect
  // then stays untouched.
  if (!(aspectRatio > 0)) return;
  auto sizeFor = [&](int axis) {
    return parentSize[axis] * (rect.anchorMax[axis] - rect.anchorMin[axis]) + rect.sizeDelta[axis];
  };
  switch (aspectMode) {
    case AspectMode::None:
      return;
    case AspectMode::WidthControlsHeight:
      // sizeDelta is the size beyond the anchor span, so the span comes off: width 200 at ratio 2
      // needs height 100, and anchors spanning half of a 300 high parent give 100 - 150 = -50.
      rect.sizeDelta.y = sizeFor(0) / aspectRatio - parentSize.y * (rect.anchorMax.y - rect.anchorMin.y);
      return;
    case AspectMode::HeightControlsWidth:
      rect.sizeDelta.x = sizeFor(1) * aspectRatio - parentSize.x * (rect.anchorMax.x - rect.anchorMin.x);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      // Stretched over the parent, centred, then grown or shrunk on one axis to the ratio.
      rect.anchorMin = {0, 0};
      rect.anchorMax = {1, 1};
      rect.SetAnchoredPosition({0, 0});
      if (parentSize.x <= 0 || parentSize.y <= 0) {
        rect.sizeDelta = {0, 0};
        return;
      }
      Vector2 size = parentSize;
      const bool parentWider = parentSize.x / parentSize.y > aspectRatio;
      // For a 400x200 parent and ratio 1, fitting keeps the height (200x200) and enveloping keeps
      // the width (400x400).
      const bool fitHeight = aspectMode == AspectMode::FitInParent ? parentWider : !parentWider;
      if (fitHeight) {
        size.x = parentSize.y * aspectRatio;
      } else {
        size.y = parentSize.x / aspectRatio;
      }
      rect.sizeDelta = size - parentSize;
      return;
    }
  }
}

}  // namespace engine

BC_REGISTER(engine::AspectRatioFitter)
