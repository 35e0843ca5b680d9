// The game's random numbers: one seeded generator. A run starts from the clock unless `--seed N`
// asks for a sequence that can be repeated; tests seed it themselves.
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
  // The same seed gives the same numbers; any value is a good seed (it is mixed first).
  static void Seed(uint64_t seed);
  // The seed of the current sequence (what `--seed` would repeat).
  static uint64_t CurrentSeed();
  // A seed that differs from run to run (the clock), for runs that ask for none.
  static uint64_t ClockSeed();
};

}  // namespace engine
