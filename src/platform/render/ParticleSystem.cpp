// Particle emission and simulation.
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Emits particles and moves them on the CPU. Update passes the frame time to Simulate, which ages,
// moves and drops the living particles, then runs the emission clock through the same step and
// sends bursts and the steady rate through Emit to Spawn. Particles are stored in the simulation
// space: Spawn converts into it, and WorldPosition, WorldRotation and QuadCorners convert out of
// it for drawing. Play, Pause and Stop only change flags and the clock, apart from the clearing
// that Stop can do, so living particles keep moving after a plain Stop.
constexpr float kGravity = 9.81f;
}  // namespace

void FieldCodec<ParticleRange>::Read(const Json& v, ParticleRange& out, ReadContext& ctx) {
  if (v.is_number()) {
    out = ParticleRange(v.get<float>());
    return;
  }
  float f[2] = {0, 0};
  if (v.is_array() && codec_detail::ReadFloats(v, f, 2, 2, ctx, "range")) {
    // The ends are sorted because the distribution in Pick needs min <= max: [3, 1] is read as 1
    // to 3.
    out = ParticleRange(std::min(f[0], f[1]), std::max(f[0], f[1]));
    return;
  }
  // On a failed read, out keeps the value it had.
  if (!v.is_array()) ctx.Report("expected a number or [min, max], got " + codec_detail::Describe(v));
}

Json FieldCodec<ParticleRange>::Write(const ParticleRange& r) {
  if (r.min == r.max) return r.min;
  return Json::array({r.min, r.max});
}

void ParticleGradient::Reflect(TypeBuilder<ParticleGradient>& t) {
  t.Field("enabled", &ParticleGradient::enabled)
      .Field("start", &ParticleGradient::start)
      .Field("end", &ParticleGradient::end);
}
void ParticleSizeCurve::Reflect(TypeBuilder<ParticleSizeCurve>& t) {
  t.Field("enabled", &ParticleSizeCurve::enabled)
      .Field("start", &ParticleSizeCurve::start)
      .Field("end", &ParticleSizeCurve::end);
}
void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
  t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("additive", &ParticleSystem::additive)
      .Field("renderAlignment", &ParticleSystem::renderAlignment)
      .Field("texture", &ParticleSystem::texture)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Emit", &ParticleSystem::Emit)
      .Operation("Clear", &ParticleSystem::Clear);
}

// Each system has its own numbers so effects never shift the game's random sequence.
void ParticleSystem::Awake() { random_.seed(RenderWorld::Current().NextParticleSeed()); }

void ParticleSystem::OnEnable() {
  RenderWorld::Current().Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  RenderWorld::Current().Remove(this);
  // Clearing here also resets the playing flag, so when the object is enabled again Play starts a
  // fresh cycle instead of returning early.
  Stop(true);
}

void ParticleSystem::Update() { Simulate(engine::Time::DeltaTime()); }

void ParticleSystem::Play() {
  // Resuming keeps time_ and emitCarry_, so the cycle goes on from where it was paused.
  if (paused_) {
    paused_ = false;
    return;
  }
  // A one-shot that has finished emitting but still has living particles passes this test and
  // starts a new cycle beside them.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  // Simulate does nothing while paused, so this lets particles frozen by Pause finish their lives.
  paused_ = false;
  if (clear) particles_.clear();
  // Stopped at once; what is still in the air keeps moving and fades out on its own.
  playing_ = false;
}

void ParticleSystem::Pause() {
  // A stopped system cannot be paused; otherwise the next Play would only lift the pause and not
  // start emitting.
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn(nullptr);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
  for (int i = 0; i < count; ++i) Spawn(&params);
}

float ParticleSystem::Pick(const ParticleRange& r) {
  // Equal ends return without drawing a number, so only varying values advance the random
  // sequence.
  if (r.min == r.max) return r.min;
  return std::uniform_real_distribution<float>(r.min, r.max)(random_);
}

void ParticleSystem::Spawn(const ParticleEmitParams* params) {
  // At the limit new particles are dropped, not queued, and no living one is replaced.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Vector3 position(0), direction(0, 1, 0);
  auto randomDirection = [&] {
    // An even height and an even angle give directions spread evenly over the sphere, without
    // crowding at the poles. A height of 0.6 gives a circle of radius 0.8; the max keeps rounding
    // from putting a negative number under the root.
    const float z = unit(random_) * 2 - 1;
    const float phi = unit(random_) * 2 * math::kPi;
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vector3(r * std::cos(phi), z, r * std::sin(phi));
  };
  switch (shape) {
    case ParticleShape::Cone: {
      // The square root spreads the starts evenly over the base disc: a quarter of them fall
      // within half the radius, which is a quarter of the area. The same u sets the tilt, so
      // particles fly straight up at the centre and at the full shapeAngle at the rim; with 25
      // degrees, halfway out tilts by 12.5.
      const float u = std::sqrt(unit(random_));
      const float phi = unit(random_) * 2 * math::kPi;
      position = Vector3(std::cos(phi), 0, std::sin(phi)) * (u * shapeRadius);
      const float tilt = shapeAngle * math::kDeg2Rad * u;
      direction = {std::sin(tilt) * std::cos(phi), std::cos(tilt), std::sin(tilt) * std::sin(phi)};
      break;
    }
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere:
      direction = randomDirection();
      // Folding the lower half upwards keeps the directions evenly spread.
      if (shape == ParticleShape::Hemisphere) direction.y = std::abs(direction.y);
      position = direction * (shapeRadius * unit(random_));
      break;
    case ParticleShape::Box:
      // The box is centred on the object, and its particles keep the default direction, straight
      // up.
      position = (Vector3(unit(random_), unit(random_), unit(random_)) - 0.5f) * shapeBoxSize;
      break;
    case ParticleShape::Point:
      direction = randomDirection();
      break;
  }
  Particle p;
  // The lower bound keeps the division by lifetime in ColorOf and SizeOf valid.
  p.lifetime = std::max(0.001f, Pick(startLifetime));
  p.size = Pick(startSize);
  p.color = startColor;
  p.position = position;
  p.velocity = direction * Pick(startSpeed);
  const Transform& t = GetTransform();
  // World particles are converted once, at birth, so later movement of the object leaves them
  // where they are.
  if (simulationSpace == ParticleSpace::World) {
    p.position = t.TransformPoint(p.position);
    p.velocity = t.TransformDirection(p.velocity);
    p.rotation = t.Rotation();
  }
  // Overrides come after the random picks, so the same numbers are drawn with or without them.
  // They are given in world space and brought into local space when needed: the inverse rotation
  // stored here cancels against the one WorldRotation applies.
  if (params) {
    const bool world = simulationSpace == ParticleSpace::World;
    if (params->position) p.position = world ? *params->position : t.InverseTransformPoint(*params->position);
    if (params->velocity) p.velocity = world ? *params->velocity : t.InverseTransformDirection(*params->velocity);
    if (params->rotation3D) {
      const Quaternion q = math::Euler(*params->rotation3D);
      p.rotation = world ? q : glm::inverse(t.Rotation()) * q;
    }
    if (params->startSize) p.size = *params->startSize;
    if (params->startLifetime) p.lifetime = std::max(0.001f, *params->startLifetime);
    if (params->startColor) p.color = *params->startColor;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_) return;
  const float step = seconds * simulationSpeed;
  if (step <= 0) return;

  Vector3 gravity(0, -kGravity * gravityModifier, 0);
  // Local velocities turn with the object, so gravity is turned the other way to keep pointing
  // down in the world.
  if (simulationSpace == ParticleSpace::Local && gravityModifier != 0) {
    gravity = GetTransform().InverseTransformDirection(gravity);
  }
  // Survivors are moved to the front of the same array in their old order; kept never passes i, so
  // no unread particle is overwritten.
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += step;
    if (p.age >= p.lifetime) continue;
    // Velocity changes before position, so a particle at rest already falls in its first step:
    // with a step of 0.1 and normal gravity it reaches 0.981 m/s and drops 0.0981 m.
    p.velocity += gravity * step;
    p.position += p.velocity * step;
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  // The minimum keeps the loop below advancing when duration is zero.
  const float cycle = std::max(duration, 0.01f);
  float remaining = step;
  while (remaining > 0 && playing_ && emitting_) {
    // The step is cut at the end of the cycle so that a long frame skips no bursts. With a
    // duration of 5, time_ at 4.9 and a step of 0.3, the first pass covers 4.9 to 5 and the second
    // 0 to 0.2, where a burst at time 0 fires again.
    const float advance = std::min(remaining, cycle - time_);
    for (const ParticleBurst& b : bursts) {
      // The window includes its start but not its end, so a burst on the border of two windows
      // fires once.
      if (b.time >= time_ && b.time < time_ + advance) Emit(b.count);
    }
    // The fraction is carried over, or low rates would never emit: 10 a second at 60 frames adds
    // about 0.17 a frame, one particle every six frames or so.
    emitCarry_ += rateOverTime * advance;
    const int whole = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(whole);
    Emit(whole);
    time_ += advance;
    remaining -= advance;
    // The tolerance ends the cycle even when rounding leaves time_ just short of it.
    if (time_ >= cycle - 1e-6f) {
      if (loop) {
        time_ = 0;
      } else {
        time_ = cycle;
        emitting_ = false;
      }
    }
  }
  // A finished one-shot counts as playing until its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.color;
  const Color over =
      Lerp(colorOverLifetime.start, colorOverLifetime.end, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
  return {p.color.r * over.r, p.color.g * over.g, p.color.b * over.b, p.color.a * over.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.size;
  // A size of 2 with a curve from 1 to 0 gives 1.5 at a quarter of the lifetime.
  return p.size *
         math::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.position : GetTransform().TransformPoint(p.position);
}

Quaternion ParticleSystem::WorldRotation(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.rotation : GetTransform().Rotation() * p.rotation;
}

void ParticleSystem::QuadCorners(const Particle& p, const Vector3& cameraRight, const Vector3& cameraUp,
                                 Vector3 out[4]) const {
  const float half = SizeOf(p) * 0.5f;
  Vector3 right = cameraRight, up = cameraUp;
  // World alignment ignores the camera axes passed in.
  if (renderAlignment == ParticleAlignment::World) {
    const Quaternion q = WorldRotation(p);
    right = q * Vector3(1, 0, 0);
    up = q * Vector3(0, 1, 0);
  }
  const Vector3 center = WorldPosition(p);
  const Vector3 rx = right * half, uy = up * half;
  out[0] = center - rx - uy;
  out[1] = center - rx + uy;
  out[2] = center + rx + uy;
  out[3] = center + rx - uy;
}

}  // namespace engine

BC_REGISTER(engine::ParticleSystem)
