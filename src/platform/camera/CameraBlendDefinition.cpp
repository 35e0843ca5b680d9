// The blend styles' weight curves.
#include "platform/camera/CameraBlendDefinition.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Describes a camera blend as a style and a duration, and turns progress in time into the new
// camera's share of the view. CameraBrain asks IsCut before it starts a blend, so its division by
// the duration only meets positive values. Weight gives 1 for cut and unknown styles, in line with
// IsCut.
CameraBlendDefinition CameraBlendDefinition::Of(BlendStyle style, float seconds) {
  CameraBlendDefinition d;
  d.style = style;
  d.time = seconds;
  return d;
}

bool CameraBlendDefinition::IsCut() const {
  const int number = static_cast<int>(style);
  // Written as a negation so that a NaN duration also counts as a cut.
  return style == BlendStyle::Cut || !(time > 0) || number < 0 ||
         number > static_cast<int>(BlendStyle::Custom);
}

float CameraBlendDefinition::Weight(float progress) const {
  // Clamping would let NaN through, so it is treated as a finished blend.
  const float t = std::isnan(progress) ? 1.0f : std::clamp(progress, 0.0f, 1.0f);
  const float inv = 1.0f - t;
  switch (style) {
    case BlendStyle::EaseInOut:
      // A quarter of the way in, this gives 0.0625 * 2.5, about 0.16.
      return t * t * (3.0f - 2.0f * t);
    case BlendStyle::EaseIn:
      return t * t;
    case BlendStyle::EaseOut:
      return 1.0f - inv * inv;
    case BlendStyle::HardIn:
      return t * t * t;
    case BlendStyle::HardOut:
      return 1.0f - inv * inv * inv;
    case BlendStyle::Linear:
      return t;
    case BlendStyle::Custom: {
      if (customCurve.Empty()) return t;
      float w;
      // Scene data may list keys out of order; the curve only reads sorted keys.
      if (std::is_sorted(customCurve.keys.begin(), customCurve.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; })) {
        w = customCurve.Evaluate(t);
      } else {
        // Sorts a copy because this method is const.
        AnimationCurve sorted = customCurve;
        sorted.SortKeys();
        w = sorted.Evaluate(t);
      }
      // A curve that yields NaN or infinity falls back to linear.
      return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : t;
    }
    case BlendStyle::Cut:
    default:
      return 1.0f;
  }
}

void CameraBlendDefinition::Reflect(TypeBuilder<CameraBlendDefinition>& t) {
  t.Field("style", &CameraBlendDefinition::style)
      .Field("time", &CameraBlendDefinition::time)
      .Field("customCurve", &CameraBlendDefinition::customCurve);
}

}  // namespace engine
