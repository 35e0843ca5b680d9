// Distance rolloff and pan for positional sound.
#include "platform/audio/AudioMix.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

// Turns the positions of a source and a listener into a gain and a pan. Spatialize measures the
// distance, gets the fall-off from DistanceGain and the direction from PositionalPan, then moves
// from the flat values toward these by spatialBlend. No state is kept between calls.
float DistanceGain(float distance, float minDistance, float maxDistance, AudioRolloffMode mode) {
  minDistance = std::max(minDistance, 1e-4f);
  maxDistance = std::max(maxDistance, minDistance);
  if (!(distance > minDistance)) return 1.0f;  // also catches NaN
  if (mode == AudioRolloffMode::Linear) {
    if (maxDistance <= minDistance) return 0.0f;
    return std::clamp(1.0f - (distance - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
  }
  // With minDistance 1 and maxDistance 500, distance 4 gives 0.25, and everything past 500 stays
  // at 0.002.
  return minDistance / std::min(distance, maxDistance);
}

float PositionalPan(const Vector3& source, const Vector3& listener, const Quaternion& listenerRotation) {
  const Vector3 local = glm::inverse(listenerRotation) * (source - listener);
  const float length = glm::length(local);
  if (!(length > 1e-5f)) return 0.0f;
  return std::clamp(local.x / length, -1.0f, 1.0f);
}

VoiceMix Spatialize(const SpatialInput& in) {
  const float blend = std::clamp(in.spatialBlend, 0.0f, 1.0f);
  const float flatPan = std::clamp(in.panStereo, -1.0f, 1.0f);
  VoiceMix mix;
  mix.volume = 1.0f;
  mix.pan = flatPan;
  if (blend <= 0) return mix;
  const float distance = glm::length(in.sourcePosition - in.listenerPosition);
  const float gain = DistanceGain(distance, in.minDistance, in.maxDistance, in.rolloff);
  const float pan = PositionalPan(in.sourcePosition, in.listenerPosition, in.listenerRotation);
  // A gain of 0.2 at blend 0.5 gives 1 - 0.8 * 0.5 = 0.6.
  mix.volume = 1.0f + (gain - 1.0f) * blend;
  mix.pan = flatPan + (pan - flatPan) * blend;
  return mix;
}

}  // namespace engine::audio
