// Game time: scaled and unscaled frame time, the time scale, the fixed step and frame counting.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;           // scaled; the fixed step inside FixedUpdate
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;      // -1: as fast as the display allows
  bool inFixedStep = false;
};

// Static access to the current world's clock, as game code expects.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  // 0 freezes scaled waits, scaled tweens and physics; must not be negative.
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static double Now();  // scaled time since start ("time")
  static double UnscaledNow();
  static double RealtimeSinceStartup();
  static uint64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
