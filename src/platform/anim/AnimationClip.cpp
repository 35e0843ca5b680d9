// Clip sampling: step, linear (spherical for rotations) and cubic-spline keys.
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Index of the last key at or before `time` (0 before the first key).
size_t KeyBefore(const std::vector<float>& times, float time) {
  // Needs ascending times. For the keys 0, 1, 1, 2 and time 1 it finds index 3 and returns 2, the
  // later of the two equal keys.
  auto it = std::upper_bound(times.begin(), times.end(), time);
  if (it == times.begin()) return 0;
  return static_cast<size_t>(it - times.begin()) - 1;
}

void NormalizeQuat(float* q) {
  const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // A quaternion this short has no usable direction, so it becomes the identity (0, 0, 0, 1) and
  // avoids a division by almost zero.
  if (len < 1e-12f) {
    q[0] = q[1] = q[2] = 0;
    q[3] = 1;
    return;
  }
  for (int i = 0; i < 4; ++i) q[i] /= len;
}

void Slerp(const float* a, const float* b, float t, float* out) {
  float bb[4] = {b[0], b[1], b[2], b[3]};
  float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  // A quaternion and its negative are the same rotation, so flipping b changes only the path
  // taken.
  if (d < 0) {  // the short way round
    d = -d;
    for (float& v : bb) v = -v;
  }
  float wa, wb;
  // For nearly equal rotations sin(theta) is close to 0 and the division below loses precision, so
  // plain linear weights are used and the result is normalised.
  if (d > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  for (int i = 0; i < 4; ++i) out[i] = wa * a[i] + wb * bb[i];
  NormalizeQuat(out);
}

}  // namespace

void AnimationClip::AddEvent(AnimationEvent event) {
  // Keeps events sorted by time; one with an equal time goes after those already there, so they
  // keep the order they were added in.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

// Takes the latest last key of the channels and ignores events. A clip without keys gets length 0.
void AnimationClip::RecalculateLength() {
  float end = 0;
  for (const ClipChannel& c : channels) {
    if (!c.times.empty()) end = std::max(end, c.times.back());
  }
  length = end;
}

// `out` must have room for channel.components floats. Times outside the keys hold the first or
// last key; looping is left to the caller.
void AnimationClip::Sample(const ClipChannel& channel, float time, float* out) {
  const int n = channel.components;
  const size_t keys = channel.times.size();
  const bool cubic = channel.interpolation == ClipInterpolation::CubicSpline;
  // A cubic key stores in-tangent, value and out-tangent: a rotation takes 12 floats, with its
  // value at 4 to 7.
  const size_t stride = static_cast<size_t>(n) * (cubic ? 3 : 1);
  // The value part of key k (cubic keys start with their in-tangent).
  auto value = [&](size_t k) { return channel.values.data() + k * stride + (cubic ? n : 0); };
  // Too little data gives the neutral pose: identity rotation, scale 1 and zeros for the rest.
  if (keys == 0 || channel.values.size() < keys * stride) {
    for (int i = 0; i < n; ++i) out[i] = 0;
    if (channel.property == ClipProperty::Rotation && n == 4) out[3] = 1;
    if (channel.property == ClipProperty::Scale) std::fill(out, out + n, 1.0f);
    return;
  }
  const bool rotation = channel.property == ClipProperty::Rotation && n == 4;
  // Also ensures that key k + 1 exists below, since the time is then before the last key.
  if (keys == 1 || time <= channel.times.front() || time >= channel.times.back()) {
    const size_t k = (keys == 1 || time <= channel.times.front()) ? 0 : keys - 1;
    std::copy(value(k), value(k) + n, out);
    if (rotation) NormalizeQuat(out);
    return;
  }
  const size_t k = KeyBefore(channel.times, time);
  const float t0 = channel.times[k], t1 = channel.times[k + 1];
  const float span = t1 - t0;
  // Between keys at 1 and 3, time 1.5 gives u = 0.25.
  const float u = span > 0 ? (time - t0) / span : 0;
  switch (channel.interpolation) {
    case ClipInterpolation::Step:
      std::copy(value(k), value(k) + n, out);
      break;
    case ClipInterpolation::Linear:
      if (rotation) {
        Slerp(value(k), value(k + 1), u, out);
        return;
      }
      for (int i = 0; i < n; ++i) out[i] = value(k)[i] + (value(k + 1)[i] - value(k)[i]) * u;
      break;
    case ClipInterpolation::CubicSpline: {
      // Hermite with the tangents scaled by the key span.
      const float* p0 = value(k);
      const float* m0 = channel.values.data() + k * stride + 2 * n;  // out-tangent of k
      const float* p1 = value(k + 1);
      const float* m1 = channel.values.data() + (k + 1) * stride;  // in-tangent of k+1
      const float u2 = u * u, u3 = u2 * u;
      // At u = 0 only h00 is 1 and the rest are 0, so the curve passes through p0. At 0.5 the
      // weights are 0.5, 0.125, 0.5 and -0.125.
      const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
      for (int i = 0; i < n; ++i) out[i] = h00 * p0[i] + h10 * span * m0[i] + h01 * p1[i] + h11 * span * m1[i];
      break;
    }
  }
  // Cubic blending works on each component alone and does not keep unit length, so rotations are
  // normalised here.
  if (rotation) NormalizeQuat(out);
}

}  // namespace engine
