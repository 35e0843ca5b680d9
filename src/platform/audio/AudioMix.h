// How loud a voice is and where it sits between the speakers: master volume, source volume, distance
// rolloff and stereo pan from the listener's point of view. Pure maths, shared by every backend.
#pragma once

#include "platform/core/Math.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

// What a backend is told for one voice: volume 0..1 and pan -1 (left) .. 1 (right).
struct VoiceMix {
  float volume = 1;
  float pan = 0;
  bool operator==(const VoiceMix&) const = default;
};

struct SpatialInput {
  float spatialBlend = 0;   // 0 flat (2D), 1 fully positional
  float minDistance = 1;    // full volume up to here
  float maxDistance = 500;  // logarithmic: no further fall-off past it; linear: silent from here
  AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
  float panStereo = 0;  // the 2D part's pan
  Vector3 sourcePosition{0, 0, 0};
  Vector3 listenerPosition{0, 0, 0};
  Quaternion listenerRotation{1, 0, 0, 0};
};

namespace audio {

// Gain of a positional sound at `distance`: 1 up to minDistance, then minDistance / distance
// (logarithmic) or a straight line to 0 at maxDistance (linear).
float DistanceGain(float distance, float minDistance, float maxDistance, AudioRolloffMode mode);
// Pan of a positional sound: the sideways share of the direction to it, in the listener's frame
// (+x is right). 0 when the source sits on the listener.
float PositionalPan(const Vector3& source, const Vector3& listener, const Quaternion& listenerRotation);
// Gain and pan of a source, the 2D and 3D parts blended by spatialBlend; volume not yet applied.
VoiceMix Spatialize(const SpatialInput& in);

}  // namespace audio
}  // namespace engine
