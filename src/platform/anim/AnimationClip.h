// Animation clips: keyed tracks of node translation, rotation, scale and morph weights, sampled
// at any time, plus named events at clip times. Clips come from model files (the glTF importer
// fills them) and are shared by every animator that plays them; they never change once loaded.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ClipProperty : uint8_t { Translation, Rotation, Scale, Weights };
enum class ClipInterpolation : uint8_t { Step, Linear, CubicSpline };

// One animated property of one node. Values are flat: `components` floats per key (3 for
// translation and scale, 4 for rotation as x, y, z, w, one per morph target for weights); cubic
// splines keep three groups per key: in-tangent, value, out-tangent.
struct ClipChannel {
  std::string target;  // the node's name
  ClipProperty property = ClipProperty::Translation;
  ClipInterpolation interpolation = ClipInterpolation::Linear;
  int components = 3;
  std::vector<float> times;
  std::vector<float> values;
};

// A named moment of a clip. The animator calls the operation `functionName` on the components of
// its object (with the parameter that operation takes) and tells its own listeners.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class AnimationClip : public Asset {
 public:
  // Seconds; the last key time of any channel unless set otherwise.
  float length = 0;
  // Whether states that play it loop by default.
  bool loop = true;
  std::vector<ClipChannel> channels;

  // Events in time order; AddEvent keeps them so.
  const std::vector<AnimationEvent>& Events() const { return events_; }
  void AddEvent(AnimationEvent event);
  void ClearEvents() { events_.clear(); }

  // Sets `length` from the channels' last keys.
  void RecalculateLength();

  // The channel's value at `time` (clamped to its first and last key) into out[components].
  // Rotations come out normalised.
  static void Sample(const ClipChannel& channel, float time, float* out);

 private:
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
