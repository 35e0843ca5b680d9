// Static clock access for game code; reads the current world's time.
#include "platform/core/Time.h"

#include "platform/core/World.h"

#include <algorithm>

namespace engine {

// Forwards each call to the time state of the world that is current at that moment, so nothing is
// cached here and a change of world changes the clock being read.
float Time::DeltaTime() { return World::Current().GetTime().deltaTime; }
float Time::UnscaledDeltaTime() { return World::Current().GetTime().unscaledDeltaTime; }
float Time::TimeScale() { return World::Current().GetTime().timeScale; }
// A negative scale is stored as 0, and so is NaN, because std::max keeps its first argument when
// the comparison fails.
void Time::SetTimeScale(float scale) { World::Current().GetTime().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return World::Current().GetTime().fixedDeltaTime; }
// The floor keeps the step above zero: 0 is stored as 0.0001.
void Time::SetFixedDeltaTime(float step) { World::Current().GetTime().fixedDeltaTime = std::max(0.0001f, step); }
double Time::Now() { return World::Current().GetTime().time; }
double Time::UnscaledNow() { return World::Current().GetTime().unscaledTime; }
double Time::RealtimeSinceStartup() { return World::Current().GetTime().realtimeSinceStartup; }
uint64_t Time::FrameCount() { return World::Current().GetTime().frameCount; }
int Time::TargetFrameRate() { return World::Current().GetTime().targetFrameRate; }
// Stored without clamping, so the default of -1 can be set again.
void Time::SetTargetFrameRate(int fps) { World::Current().GetTime().targetFrameRate = fps; }
float Time::MaximumDeltaTime() { return World::Current().GetTime().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { World::Current().GetTime().maximumDeltaTime = std::max(0.001f, seconds); }

}  // namespace engine
