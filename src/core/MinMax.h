// A float range: random values and clamping (the character framework's speed ranges).
#pragma once

#include "platform/core/Reflection.h"

class MinMax {
  ENGINE_RECORD(MinMax)

 public:
  float min = 0;
  float max = 0;

  MinMax() = default;
  MinMax(float minValue, float maxValue) : min(minValue), max(maxValue) {}
  float Min() const { return min; }
  void SetMin(float v) { min = v; }
  float Max() const { return max; }
  void SetMax(float v) { max = v; }
  // Uniform in [min, max], both ends included.
  float RandomValue() const;
  float Clamp(float value) const;

  static void Reflect(engine::TypeBuilder<MinMax>& t) { t.Field("min", &MinMax::min).Field("max", &MinMax::max); }
};
