// A single xorshift generator for the whole game.
#include "platform/core/Random.h"

namespace engine {
namespace {
uint64_t g_state = 0x9E3779B97F4A7C15ull;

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

void Random::Seed(uint64_t seed) { g_state = seed ? seed : 0x9E3779B97F4A7C15ull; }

}  // namespace engine
