// Impulse sources and the shake noise they produce.
#include "platform/camera/ImpulseSource.h"

#include "platform/camera/CameraSystem.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Share of the duration spent rising to full strength: short, so a shake reads as a hit.
constexpr float kAttackShare = 0.1f;

// A well-mixed 32-bit hash; gives each axis of each impulse its own phases and speeds.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float Unit(uint32_t h) { return static_cast<float>(h & 0xffffffU) / static_cast<float>(0xffffffU); }

// Two sines of unrelated speeds per axis: smooth, never repeating within a shake, within -1..1.
float Noise(uint32_t seed, int axis, float t, float frequency) {
  const uint32_t h = Hash(seed * 16u + static_cast<uint32_t>(axis));
  const float phase1 = Unit(h) * 2.0f * math::kPi;
  const float phase2 = Unit(Hash(h)) * 2.0f * math::kPi;
  const float speed = frequency * (0.8f + 0.4f * Unit(Hash(h ^ 0x9e3779b9U)));
  const float w = 2.0f * math::kPi * speed * t;
  return 0.65f * std::sin(w + phase1) + 0.35f * std::sin(2.37f * w + phase2);
}

}  // namespace

CameraShake SampleImpulse(const CameraImpulse& impulse, double age) {
  CameraShake out;
  if (!(age >= 0) || !(impulse.duration > 0) || age >= impulse.duration) return out;
  const float t = static_cast<float>(age);
  const float u = t / impulse.duration;
  const float rise = std::min(1.0f, u / kAttackShare);
  const float fade = (1.0f - u) * (1.0f - u);
  const float envelope = rise * (2.0f - rise) * fade;  // eased rise, quadratic fade to nothing
  for (int axis = 0; axis < 3; ++axis) {
    out.position[axis] = impulse.amplitude * envelope * Noise(impulse.seed, axis, t, impulse.frequency);
    out.rotation[axis] =
        impulse.rotationAmplitude * envelope * Noise(impulse.seed, axis + 3, t, impulse.frequency);
  }
  return out;
}

void ImpulseSource::GenerateImpulse() { GenerateImpulse(force); }

void ImpulseSource::GenerateImpulse(float strength) {
  if (!(strength > 0) || !(duration > 0)) return;
  CameraImpulse impulse;
  impulse.startTime = Time::Now();
  impulse.duration = duration;
  impulse.amplitude = amplitude * strength;
  impulse.rotationAmplitude = rotationAmplitude * strength;
  impulse.frequency = frequency;
  World::Current().GetSystem<CameraSystem>().AddImpulse(impulse);
}

void ImpulseSource::Reflect(TypeBuilder<ImpulseSource>& t) {
  t.Field("amplitude", &ImpulseSource::amplitude)
      .Field("rotationAmplitude", &ImpulseSource::rotationAmplitude)
      .Field("frequency", &ImpulseSource::frequency)
      .Field("duration", &ImpulseSource::duration)
      .Field("force", &ImpulseSource::force)
      .Operation("GenerateImpulse", static_cast<void (ImpulseSource::*)()>(&ImpulseSource::GenerateImpulse))
      .Operation("GenerateImpulse", static_cast<void (ImpulseSource::*)(float)>(&ImpulseSource::GenerateImpulse));
}

}  // namespace engine

BC_REGISTER(engine::ImpulseSource)
