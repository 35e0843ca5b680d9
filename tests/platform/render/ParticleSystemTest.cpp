// Particle emission and simulation, headless: counts, lifetimes, one-shot cycles, speed and gravity.
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives a ParticleSystem inside a test world by stepping frames, and checks its particle list and
// state queries instead of any drawn output. Tests get their system from Make, set its public
// fields, start it with Play or Emit, then advance time and compare counts, positions, sizes or
// colours with values worked out by hand. The last test builds its system from scene JSON instead,
// covering how ranges are parsed and how a wrong type is reported.
class ParticleSystemTest : public bctest::WorldFixture {
 protected:
  // A new component is already playing when AddComponent returns, so passing false stops it at
  // once. That way a test can set its fields before any time passes and nothing but its own Play
  // or Emit produces particles.
  ParticleSystem* Make(bool playOnAwake = true) {
    GameObject* g = world().CreateGameObject("Fx");
    auto* ps = g->AddComponent<ParticleSystem>();  // plays on awake, like any new one
    if (!playOnAwake) ps->Stop(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLives) {
  ParticleSystem* ps = Make(false);
  ps->rateOverTime = 20;
  ps->startLifetime = 0.5f;
  ps->Play();
  ASSERT_TRUE(ps->IsPlaying());
  // At 20 particles a second with a 0.5 s life, births and deaths balance at 20 * 0.5 = 10. The
  // tolerance of 1 covers a particle born or dying on a frame boundary.
  StepSeconds(1.0);
  // Alive: those born in the last half second.
  EXPECT_NEAR(ps->ParticleCount(), 10, 1);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_GT(ps->ParticleCount(), 0) << "stopping lets what is in the air finish";
  // Longer than the 0.5 s lifetime, so even a particle born just before Stop has expired.
  StepSeconds(0.6);
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->Play();
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitWorksWhileStoppedAndTheCapHolds) {
  ParticleSystem* ps = Make(false);
  ps->maxParticles = 30;
  ps->Emit(12);
  EXPECT_EQ(ps->ParticleCount(), 12);
  EXPECT_TRUE(ps->IsStopped());
  // 12 are alive and the cap is 30, so only 18 of these 100 are added.
  ps->Emit(100);
  EXPECT_EQ(ps->ParticleCount(), 30);
}

TEST_F(ParticleSystemTest, EmitAtAPositionAndRotationInEitherSimulationSpace) {
  for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
    SCOPED_TRACE(space == ParticleSpace::Local ? "local" : "world");
    ParticleSystem* ps = Make(false);
    ps->simulationSpace = space;
    ps->renderAlignment = ParticleAlignment::World;
    ps->GetTransform().SetPositionAndRotation({3, 1, 0}, math::Euler(0, 90, 0));  // a turned, moved emitter
    ParticleEmitParams params;
    // Emit params are in world space whichever simulation space is set: the emitter sits at (3, 1,
    // 0) turned 90 degrees, yet the particle must appear exactly here.
    params.position = Vector3(-1, 0, 2);
    params.rotation3D = Vector3(90, 0, 0);  // a quad laid flat, its top towards +z
    params.velocity = Vector3(0);
    ps->Emit(params, 1);
    const ParticleSystem::Particle& p = ps->Particles()[0];
    EXPECT_LT(glm::length(ps->WorldPosition(p) - Vector3(-1, 0, 2)), 1e-4f);
    const Quaternion q = ps->WorldRotation(p);
    // The absolute value accepts a normal pointing up or down, as either one means the quad lies
    // flat.
    EXPECT_GT(std::abs((q * Vector3(0, 0, 1)).y), 0.999f) << "the quad's normal is vertical";
    Vector3 corners[4];
    ps->QuadCorners(p, {1, 0, 0}, {0, 1, 0}, corners);
    for (const Vector3& c : corners) EXPECT_NEAR(c.y, 0, 1e-4f);
    // View alignment ignores the particle's rotation: the quad faces the camera.
    ps->renderAlignment = ParticleAlignment::View;
    ps->QuadCorners(p, {1, 0, 0}, {0, 1, 0}, corners);
    // With y passed as the up axis, the edge from corner 0 to corner 1 runs upwards and is one
    // particle size long.
    EXPECT_NEAR(corners[1].y - corners[0].y, ps->SizeOf(p), 1e-4f);
  }
}

TEST_F(ParticleSystemTest, AOneShotCycleFiresItsBurstsThenStopsPlayingOnceEmpty) {
  ParticleSystem* ps = Make();
  ps->loop = false;
  ps->duration = 1;
  ps->rateOverTime = 0;
  ps->startLifetime = 0.8f;
  ps->bursts = {{}, {}};
  ps->bursts[0].time = 0;
  ps->bursts[0].count = 5;
  ps->bursts[1].time = 0.5f;
  ps->bursts[1].count = 7;
  // Make left the system playing, so it is stopped, cleared and played again to start the cycle
  // from time zero with the new bursts.
  ps->Stop(true);
  ps->Play();
  Step();
  EXPECT_EQ(ps->ParticleCount(), 5);
  StepSeconds(0.5);
  EXPECT_EQ(ps->ParticleCount(), 12);
  // About 0.85 s in, the first burst is past its 0.8 s life, while the second, born at 0.5 s,
  // lives until about 1.3 s.
  StepSeconds(0.35);
  EXPECT_EQ(ps->ParticleCount(), 7) << "the first burst has died";
  // About 1.1 s in, past the 1 s duration, so emission has ended, but IsPlaying stays true until
  // the last particle dies.
  StepSeconds(0.25);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying()) << "its last particles are still alive";
  StepSeconds(0.3);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, SimulationSpeedGravityAndLifetimeModulesShapeTheMotion) {
  ParticleSystem* ps = Make(false);
  ps->startSpeed = 0;
  ps->startLifetime = 10;
  ps->gravityModifier = 1;
  ps->simulationSpeed = 2;
  ps->simulationSpace = ParticleSpace::World;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.start = {1, 1, 1, 1};
  ps->colorOverLifetime.end = {1, 1, 1, 0};
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.end = 0;
  ps->shape = ParticleShape::Point;
  ps->GetTransform().SetPosition({0, 10, 0});
  // Play is never called: particles emitted by hand into a stopped system still age and move.
  ps->Emit(1);
  SetFrameTime(0.01f);
  // A simulation speed of 2 turns 1.25 s into 2.5 s. Gravity alone then takes y from 10 to about
  // -20.7, with slack for stepwise integration.
  StepSeconds(1.25);
  const ParticleSystem::Particle& p = ps->Particles().at(0);
  // Two and a half seconds of simulation under gravity: y falls by g t² / 2.
  EXPECT_NEAR(p.age, 2.5f, 0.03f);
  EXPECT_NEAR(ps->WorldPosition(p).y, 10 - 0.5f * 9.81f * 2.5f * 2.5f, 0.4f);
  // An age of 2.5 out of a lifetime of 10 is a quarter of the way, so alpha and size, both fading
  // from 1 to 0, stand at 0.75.
  EXPECT_NEAR(ps->ColorOf(p).a, 0.75f, 0.01f);
  EXPECT_NEAR(ps->SizeOf(p), 0.75f, 0.01f);
  // Moving a world-space system leaves its particles where they are.
  const Vector3 before = ps->WorldPosition(p);
  ps->GetTransform().SetPosition({5, 10, 0});
  EXPECT_EQ(ps->WorldPosition(p), before);
}

TEST_F(ParticleSystemTest, SceneDataGivesRangesAsANumberOrAPair) {
  // The lifetime pair is given in descending order on purpose: loading must sort it into min 1 and
  // max 2. The single number for startSize fills both ends of its range.
  auto result = LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Steam", "components": [
      {"type": "ParticleSystem", "startLifetime": [2, 1], "startSize": 0.5, "shape": "Hemisphere",
       "colorOverLifetime": {"enabled": true, "end": "#ffffff00"}, "bursts": [{"time": 0.1, "count": 3}]}]}]})");
  ASSERT_TRUE(result.ok);
  auto* ps = FindPath("Steam")->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->startLifetime.min, 1);
  EXPECT_EQ(ps->startLifetime.max, 2);
  EXPECT_EQ(ps->startSize.min, 0.5f);
  EXPECT_EQ(ps->startSize.max, 0.5f);
  EXPECT_EQ(ps->shape, ParticleShape::Hemisphere);
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
  Step(3);
  for (const auto& p : ps->Particles()) {
    EXPECT_GE(p.lifetime, 1);
    EXPECT_LE(p.lifetime, 2);
    EXPECT_GE(p.velocity.y, 0) << "a hemisphere opens upwards";
  }
  auto bad = LoadSceneJson(R"({"scene": "Fx2", "objects": [{"name": "Bad", "components": [
      {"type": "ParticleSystem", "startSpeed": "fast"}]}]})",
                           false, "Fx2");
  EXPECT_FALSE(bad.report.Ok());
  // The message has to name the accepted forms, so whoever edits the scene can see how to correct
  // the value.
  EXPECT_NE(bad.report.Text().find("number or [min, max]"), std::string::npos) << bad.report.Text();
}

}  // namespace
