// MinMax random draw and clamp.
#include "core/MinMax.h"

#include "platform/core/Random.h"
#include "platform/core/Registrar.h"

float MinMax::RandomValue() const { return engine::Random::Range(min, max); }

// The bounds themselves pass unchanged: with a range of 1 to 3, 0.5 gives 1 and 7 gives 3.
float MinMax::Clamp(float value) const {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

BC_REGISTER(MinMax)
