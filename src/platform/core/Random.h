// The game's random numbers: one seeded generator, so tests and automated runs can be repeated.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform int in [min, max) (max excluded), like common engines' integer range.
  static int Range(int min, int max);
  // Uniform in [0, 1], both ends included.
  static float Value();
  static void Seed(uint64_t seed);
};

}  // namespace engine
