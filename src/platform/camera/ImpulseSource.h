// Camera shakes: an impulse source sends a short, decaying jolt that every camera brain adds to the
// view it shows. The shake is smooth noise under an envelope that rises fast and fades to exactly
// nothing at the end of the duration, so the view always comes back to rest.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

#include <cstdint>

namespace engine {

// One fired shake, as the camera system keeps it until it has faded.
struct CameraImpulse {
  double startTime = 0;  // scaled game time when it was fired: shakes freeze while the game is paused
  float duration = 0.5f;
  float amplitude = 0;          // metres, along the camera's own axes
  float rotationAmplitude = 0;  // degrees of pitch, yaw and roll
  float frequency = 0;          // rough shakes per second
  uint32_t seed = 0;            // picks the noise pattern
};

// What a shake adds to a view at one moment.
struct CameraShake {
  Vector3 position{0, 0, 0};  // in the camera's own axes
  Vector3 rotation{0, 0, 0};  // Euler degrees, applied after the view's rotation
};

// The offset of one impulse `age` seconds after it was fired; zero before 0 and from `duration` on.
CameraShake SampleImpulse(const CameraImpulse& impulse, double age);

class ImpulseSource : public Behaviour {
  ENGINE_TYPE(ImpulseSource, Behaviour)

 public:
  float amplitude = 0.08f;
  float rotationAmplitude = 1.5f;
  float frequency = 12.0f;
  float duration = 0.5f;
  // The strength GenerateImpulse() uses; amplitudes scale with it.
  float force = 1.0f;

  // Fires a shake of strength `force` now. Game code calls it (the camera manager's Shake); it works
  // whether or not this behaviour is enabled. A strength or duration of zero or less does nothing.
  void GenerateImpulse();
  void GenerateImpulse(float strength);

  static void Reflect(TypeBuilder<ImpulseSource>& t);
};

}  // namespace engine
