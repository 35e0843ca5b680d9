// Ease curves for tweens: the standard set (Penner's equations), blinking "flash" eases and a slot
// for a keyframed curve. Every ease maps 0 to 0 and 1 to 1; back and elastic overshoot in between.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
  // The tween's AnimationCurve decides; without one it behaves as Linear.
  Custom,
};

// What a tween uses when it names no ease.
constexpr Ease kDefaultEase = Ease::OutQuad;
// Back eases: how far they swing past the ends.
constexpr float kDefaultOvershoot = 1.70158f;
// Flash eases: how many times the value blinks up to full before it stays there.
constexpr int kDefaultFlashes = 3;
// "Use the ease's own default" for the optional parameters below.
constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

// The eased fraction at `t` (0..1; values outside are clamped).
// `overshoot`: back eases' overshoot, elastic eases' amplitude (at least 1), flash eases' number of
// blinks. `period`: elastic eases' period (0.3, or 0.45 for InOutElastic). Flash eases are a triangle
// wave of 2n-1 strokes ending high; In grows the blinks, Out lifts the dark phases, InOut does both.
float EaseValue(Ease ease, float t, float overshoot = kEaseDefault, float period = kEaseDefault);

// The scene-data name of an ease ("InOutSine"); registered by RegisterTweenTypes.
const char* EaseName(Ease ease);

}  // namespace engine
