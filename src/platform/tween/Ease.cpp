// The ease formulas. The polynomial, sine, expo, circ, back, elastic and bounce families follow
// Robert Penner's equations; the flash family is ours (see Ease.h).
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2 * kPi;

float Pow(float base, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= base;
  return r;
}

float InPower(float t, int n) { return Pow(t, n); }
float OutPower(float t, int n) { return 1 - Pow(1 - t, n); }
float InOutPower(float t, int n) {
  // The halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
  // 0.25 / 2 = 0.875.
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

float OutBounce(float t) {
  // n1 is d1 squared, so the first arc reaches exactly 1 at t = 1 / d1. The later arcs shift t to
  // their own lowest point and add its height: t = 0.5 falls in the second, becomes -1/22 and
  // yields 0.015625 + 0.75 = 0.765625.
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// Penner's elastic: amplitude below 1 is raised to 1 (the phase shift then is a quarter period).
struct ElasticShape {
  float amplitude;
  float period;
  float shift;
};
ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
  // NaN needs its own test, since comparing it with 0 or 1 is false and it would pass through into
  // the sine.
  ElasticShape e{std::isnan(amplitude) ? 1.0f : amplitude,
                 std::isnan(period) || period <= 0 ? defaultPeriod : period, 0};
  if (e.amplitude < 1) {
    e.amplitude = 1;
    e.shift = e.period / 4;
  } else {
    // Picks the phase at which amplitude * sin(-shift * 2pi / period) is -1, so the curve still
    // meets its end value when the amplitude is larger. Amplitude 2 with period 0.3 gives a shift
    // of 0.025.
    e.shift = e.period / kTwoPi * std::asin(1 / e.amplitude);
  }
  return e;
}

// 0 -> 1 -> 0 -> ... -> 1 over 2n-1 straight strokes.
float FlashWave(float t, float flashes) {
  // Rounds to the nearest whole count and plays at least one blink: 2.6 becomes 3, and 0 or a
  // negative count becomes 1.
  const int n = std::isnan(flashes) ? kDefaultFlashes : std::max(1, static_cast<int>(std::lround(flashes)));
  const int strokes = 2 * n - 1;
  const float s = t * static_cast<float>(strokes);
  // The cap keeps rounding near t = 1 from opening a stroke past the last. Even strokes rise and
  // odd ones fall: 3 flashes make 5 strokes, so t = 0.3 is halfway down stroke 1 and t = 0.5
  // halfway up stroke 2. The stroke count is odd, so the wave ends rising to 1.
  const int k = std::min(static_cast<int>(s), strokes - 1);
  const float frac = s - static_cast<float>(k);
  return k % 2 == 0 ? frac : 1 - frac;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
  if (!(t > 0)) return 0;  // also catches NaN
  // These exits make the ends exact, which some formulas are not: InExpo at 0 would give 2^-10.
  if (t >= 1) return 1;
  // Only the back eases use this default. Elastic and flash eases get the raw overshoot, because
  // NaN there must select their own default amplitude or blink count.
  const float back = std::isnan(overshoot) ? kDefaultOvershoot : overshoot;
  switch (ease) {
    case Ease::Linear:
    case Ease::Custom:
      // No curve is passed in here, so Custom is the plain fraction.
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
      const ElasticShape e = Elastic(overshoot, period, 0.3f);
      const float u = t - 1;
      return -(e.amplitude * std::exp2(10 * u) * std::sin((u - e.shift) * kTwoPi / e.period));
    }
    case Ease::OutElastic: {
      const ElasticShape e = Elastic(overshoot, period, 0.3f);
      return e.amplitude * std::exp2(-10 * t) * std::sin((t - e.shift) * kTwoPi / e.period) + 1;
    }
    case Ease::InOutElastic: {
      const ElasticShape e = Elastic(overshoot, period, 0.45f);
      // u runs from -1 to 1. At u = 0 the wave is -1 / amplitude, so both branches give 0.5 and
      // the halves join.
      const float u = 2 * t - 1;
      const float wave = std::sin((u - e.shift) * kTwoPi / e.period);
      return u < 0 ? -0.5f * e.amplitude * std::exp2(10 * u) * wave
                   : 0.5f * e.amplitude * std::exp2(-10 * u) * wave + 1;
    }
    case Ease::InBack:
      // Negative while t is below back / (back + 1), about 0.63 with the default; this is the
      // swing below the start.
      return t * t * ((back + 1) * t - back);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((back + 1) * u + back) + 1;
    }
    case Ease::InOutBack: {
      // Any s keeps the join intact: at t = 0.5 both halves give 0.5, as s cancels out.
      const float s = back * 1.525f;
      if (t < 0.5f) return (4 * t * t * ((s + 1) * 2 * t - s)) / 2;
      const float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
      return FlashWave(t, overshoot);
    case Ease::InFlash:
      // Scales the peaks by t: with 3 flashes they fall at 0.2, 0.6 and 1 and reach just those
      // values.
      return FlashWave(t, overshoot) * t;
    case Ease::OutFlash:
      // Scales the distance below 1 instead, so peaks stay at 1 while the low points rise: with 3
      // flashes, to 0.4 at t = 0.4 and 0.8 at t = 0.8.
      return 1 - (1 - FlashWave(t, overshoot)) * (1 - t);
    case Ease::InOutFlash: {
      const float w = FlashWave(t, overshoot);
      // Both branches equal w at t = 0.5, so the change from growing peaks to rising low points
      // has no jump.
      return t < 0.5f ? w * 2 * t : 1 - (1 - w) * (2 - 2 * t);
    }
  }
  // Reached by a value that matches no enumerator; it plays as linear.
  return t;
}

const char* EaseName(Ease ease) {
  // In enum order.
  static constexpr const char* kNames[] = {
      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
      "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
      "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
      "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
      "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
      "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash", "Custom"};
  // Checks the count, not the order. Custom has to stay the last enumerator, and a new ease needs
  // its name at the same position in the table.
  static_assert(std::size(kNames) == static_cast<size_t>(Ease::Custom) + 1, "one name per ease");
  const auto i = static_cast<size_t>(ease);
  // A negative enum value turns into a huge unsigned index, so this one test covers both ends.
  return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace engine
