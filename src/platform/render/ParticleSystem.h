// Particle systems: CPU-simulated points (smoke, steam, sparkles, confetti) emitted over time or in
// bursts, moving with gravity, fading and shrinking over their life, drawn as camera-facing quads.
// The simulation runs in Update, headless too, so tests can count and follow particles.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace engine {

class Texture;

// A value picked at random between two ends for each particle; scene data writes a number or [min, max].
struct ParticleRange {
  float min = 0;
  float max = 0;
  ParticleRange() = default;
  ParticleRange(float value) : min(value), max(value) {}  // NOLINT(google-explicit-constructor)
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

template <>
struct FieldCodec<ParticleRange> {
  static void Read(const Json& v, ParticleRange& out, ReadContext& ctx);
  static void Copy(const ParticleRange& from, ParticleRange& to, const CopyContext&) { to = from; }
  static Json Write(const ParticleRange& r);
};

// Colour over a particle's life: from `start` at birth to `end` at death, multiplying startColor.
struct ParticleGradient {
  ENGINE_RECORD(ParticleGradient)
  bool enabled = false;
  Color start = Color::White();
  Color end = Color::White();
  static void Reflect(TypeBuilder<ParticleGradient>& t);
};

// Size multiplier over a particle's life, from `start` to `end`.
struct ParticleSizeCurve {
  ENGINE_RECORD(ParticleSizeCurve)
  bool enabled = false;
  float start = 1;
  float end = 1;
  static void Reflect(TypeBuilder<ParticleSizeCurve>& t);
};

// A number of particles at a time into each cycle of the system.
struct ParticleBurst {
  ENGINE_RECORD(ParticleBurst)
  float time = 0;
  int count = 10;
  static void Reflect(TypeBuilder<ParticleBurst>& t);
};

// Where new particles start and which way they fly. The cone and the hemisphere open along the
// object's up (+y).
enum class ParticleShape { Cone, Sphere, Hemisphere, Box, Point };
// Local: particles move with the object. World: once emitted they stay where they are in the world.
enum class ParticleSpace { Local, World };
// How each particle's quad is turned. View: it faces the camera. World: it is turned by the
// particle's own rotation (a quad in its local x-y plane), so marks can lie flat on the ground.
enum class ParticleAlignment { View, World };

// What one Emit call sets for the particles it makes; whatever is left empty comes from the
// system's settings. All in world space.
struct ParticleEmitParams {
  std::optional<Vector3> position;    // the shape's start offset is not added
  std::optional<Vector3> rotation3D;  // Euler degrees: the quad's turn (World alignment)
  std::optional<Vector3> velocity;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
  std::optional<Color> startColor;
};

class ParticleSystem : public Behaviour {
  ENGINE_TYPE(ParticleSystem, Behaviour)

 public:
  struct Particle {
    Vector3 position{0};  // in the simulation space
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::White();
    Quaternion rotation{1, 0, 0, 0};  // in the simulation space
  };

  // --- main ---------------------------------------------------------------------------------------
  float duration = 5;  // one cycle, seconds
  bool loop = true;
  bool playOnAwake = true;
  ParticleRange startLifetime{5};
  ParticleRange startSpeed{5};
  ParticleRange startSize{1};
  Color startColor = Color::White();
  float gravityModifier = 0;  // times 9.81 m/s² downwards
  float simulationSpeed = 1;
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  // --- emission -----------------------------------------------------------------------------------
  float rateOverTime = 10;  // particles a second while emitting
  std::vector<ParticleBurst> bursts;
  // --- shape --------------------------------------------------------------------------------------
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // cone half-angle, degrees
  float shapeRadius = 1;  // cone base, sphere and hemisphere radius
  Vector3 shapeBoxSize{1, 1, 1};
  // --- over lifetime ------------------------------------------------------------------------------
  ParticleGradient colorOverLifetime;
  ParticleSizeCurve sizeOverLifetime;
  // --- drawing ------------------------------------------------------------------------------------
  bool additive = false;
  ParticleAlignment renderAlignment = ParticleAlignment::View;
  std::shared_ptr<Texture> texture;  // null: a soft round dot

  // Starts (or restarts after Stop) emitting from the start of a cycle; resumes when paused.
  void Play();
  // Stops emitting; living particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Pause();
  void Clear();
  // Emits `count` particles at once, playing or not.
  void Emit(int count);
  // Emits `count` particles with what `params` sets (a position and a rotation, say).
  void Emit(const ParticleEmitParams& params, int count);
  // Advances the simulation by `seconds` (before simulationSpeed), as a frame would.
  void Simulate(float seconds);

  // Playing: emitting, or stopped by the end of a one-shot cycle while particles are still alive.
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsEmitting() const { return playing_ && emitting_ && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsStopped() const { return !playing_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float Time() const { return time_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  // A particle's colour and size now (with the over-lifetime modules).
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // Position and rotation in world space.
  Vector3 WorldPosition(const Particle& p) const;
  Quaternion WorldRotation(const Particle& p) const;
  // The corners of a particle's quad in world space, in the order (-x -y), (-x +y), (+x +y), (+x -y)
  // of the quad's own axes: the camera's for View alignment, the particle's for World.
  void QuadCorners(const Particle& p, const Vector3& cameraRight, const Vector3& cameraUp, Vector3 out[4]) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Reflect(TypeBuilder<ParticleSystem>& t);

 private:
  float Pick(const ParticleRange& r);
  void Spawn(const ParticleEmitParams* params);
  std::vector<Particle> particles_;
  std::minstd_rand random_;
  float time_ = 0;
  float emitCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
};

}  // namespace engine
