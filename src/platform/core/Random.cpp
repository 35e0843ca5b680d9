// A single xorshift generator for the whole game, started from a mixed seed.
#include "platform/core/Random.h"

#include <chrono>

namespace engine {
namespace {

// Spreads a seed over all 64 bits (splitmix64), so small seeds start well and never give state 0.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x ? x : 0x9E3779B97F4A7C15ull;
}

uint64_t g_seed = 0;
uint64_t g_state = Mix(0);

uint64_t Next() {
  uint64_t x = g_state;
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  g_state = x;
  return x;
}
}  // namespace

float Random::Value() {
  // 24 random bits over [0, 2^24 - 1]: 0 and 1 are both reachable.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return min + static_cast<int>(Next() % span);
}

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  g_state = Mix(seed);
}

uint64_t Random::CurrentSeed() { return g_seed; }

uint64_t Random::ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto steady = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
         (static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(steady).count()) << 17);
}

}  // namespace engine
