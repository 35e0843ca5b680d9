// A keyframed curve (time, value and in/out tangents, Hermite between keys) that scene data can
// carry: custom tween eases today, blend curves and animation clips may use it too.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  ENGINE_RECORD(Keyframe)
  float time = 0;
  float value = 0;
  // Slopes (value per second) arriving at and leaving the key; an infinite one holds the value.
  float inTangent = 0;
  float outTangent = 0;

  static void Reflect(TypeBuilder<Keyframe>& t);
};

struct AnimationCurve {
  ENGINE_RECORD(AnimationCurve)
  std::vector<Keyframe> keys;  // in time order (scene data is sorted when a tween takes the curve)

  // Holds the first and last values outside the keyed range; 0 for an empty curve.
  float Evaluate(float time) const;
  float StartTime() const { return keys.empty() ? 0 : keys.front().time; }
  float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
  bool Empty() const { return keys.empty(); }
  void SortKeys();

  // Straight segments through (time, value) points.
  static AnimationCurve Linear(std::initializer_list<Vector2> points);
  // A smooth curve through the points (Catmull-Rom slopes, flat at both ends).
  static AnimationCurve Smooth(std::initializer_list<Vector2> points);
  // Flat at both ends, S-shaped between: the usual "ease in and out" curve.
  static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);

  static void Reflect(TypeBuilder<AnimationCurve>& t);
};

}  // namespace engine
