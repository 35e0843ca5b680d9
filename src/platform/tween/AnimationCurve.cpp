// Curve evaluation and the stock curve builders.
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Keyframe::Reflect(TypeBuilder<Keyframe>& t) {
  t.Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Reflect(TypeBuilder<AnimationCurve>& t) { t.Field("keys", &AnimationCurve::keys); }

// Needs the keys in time order, because the segment is found by binary search. For a numeric time
// the two clamps leave the search strictly inside the keyed range, so both `next - 1` and `next`
// are real keys.
float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key after `time`; the keys are sorted, so the segment is [k-1, k].
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // Keeps an infinite slope out of the blend, where it could turn into NaN. The value stays at a's
  // until b's time and then jumps.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per second while s runs 0..1, hence the factor span. Flat keys (0, 0) and (2, 10)
  // at time 0.5 give s = 0.25, h01 = 0.15625 and a value of 1.5625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void AnimationCurve::SortKeys() {
  // Stable, so keys that share a time keep their given order; Evaluate then leaves that time from
  // the last of them.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(std::initializer_list<Vector2> points) {
  AnimationCurve c;
  for (const Vector2& p : points) c.keys.push_back({p.x, p.y, 0, 0});
  c.SortKeys();
  for (size_t i = 0; i + 1 < c.keys.size(); ++i) {
    Keyframe& a = c.keys[i];
    Keyframe& b = c.keys[i + 1];
    const float span = b.time - a.time;
    // Both tangents equal the chord's slope, which makes the Hermite segment a straight line: (0,
    // 0) to (2, 10) gives 5.
    const float slope = span > 0 ? (b.value - a.value) / span : 0;
    a.outTangent = slope;
    b.inTangent = slope;
  }
  return c;
}

AnimationCurve AnimationCurve::Smooth(std::initializer_list<Vector2> points) {
  AnimationCurve c;
  for (const Vector2& p : points) c.keys.push_back({p.x, p.y, 0, 0});
  c.SortKeys();
  // Skips the end keys, whose tangents stay 0. An inner key takes the slope between its
  // neighbours: (0, 0), (1, 4), (2, 6) gives 3 at the middle.
  for (size_t i = 1; i + 1 < c.keys.size(); ++i) {
    const Keyframe& prev = c.keys[i - 1];
    const Keyframe& next = c.keys[i + 1];
    const float span = next.time - prev.time;
    const float slope = span > 0 ? (next.value - prev.value) / span : 0;
    c.keys[i].inTangent = slope;
    c.keys[i].outTangent = slope;
  }
  return c;
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
  AnimationCurve c;
  c.keys.push_back({time0, value0, 0, 0});
  c.keys.push_back({time1, value1, 0, 0});
  c.SortKeys();
  return c;
}

}  // namespace engine
