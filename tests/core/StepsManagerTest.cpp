// Footsteps: the step interval, ground marks and sounds, water splashes, and nothing over neither.
#include "core/StepsManager.h"

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Ground on layer 0 to the left, water on layer 4 to the right; a walker whose foot is a trigger.
constexpr const char* kSteps = R"({"scene": "Steps", "objects": [
  {"name": "Ground", "transform": {"position": [-5, -0.5, 0], "scale": [10, 1, 10]}, "components": [{"type": "BoxCollider"}]},
  {"name": "Water", "layer": 4, "transform": {"position": [5, -0.5, 0], "scale": [10, 1, 10]}, "components": [{"type": "BoxCollider"}]},
  {"name": "Crate", "layer": 2, "transform": {"position": [40, -0.5, 0], "scale": [4, 1, 4]}, "components": [{"type": "BoxCollider"}]},
  {"id": "walker", "name": "Walker", "transform": {"position": [-5, 0.2, 20]}, "components": [
    {"type": "StepsManager", "Tracks": {"ref": "tracks"}, "GroundLayer": 1, "WaterMask": 16,
     "clips": ["synth:step"], "WaterClips": ["synth:pop"], "WaterSplash": {"ref": "splash"}}],
   "children": [
    {"id": "tracks", "name": "Tracks", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"id": "splash", "name": "Splash", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"name": "Foot", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.3},
                                     {"type": "Rigidbody", "isKinematic": true},
                                     {"type": "StepTrigger", "Wait": 0.2}]}]}
]})";

class StepsTest : public bctest::WorldFixture {
 protected:
  StepsTest() {
    Audio::UseRecorder();
    LoadSceneJson(kSteps, true, "Steps");
    Step();
    walker = FindPath("Walker");
  }
  // Puts the foot down at x (touching whatever is below) and lifts it again.
  void StepAt(float x) {
    walker->GetTransform().SetPosition({x, 0.2f, 0});
    StepSeconds(0.05);
    walker->GetTransform().SetPosition({x, 3.0f, 0});
    StepSeconds(0.05);
  }
  int Sounds(const char* clip) { return Audio::Recorder()->CountPlayed(clip); }
  GameObject* walker = nullptr;
};

TEST_F(StepsTest, TwoContactsInsideOneIntervalMakeOneStep) {
  StepAt(-5);
  StepAt(-5);  // 0.1 s after the first: still inside the 0.2 s interval
  EXPECT_EQ(Sounds("synth:step"), 1);
  StepSeconds(0.2);
  StepAt(-5);
  EXPECT_EQ(Sounds("synth:step"), 2);
}

TEST_F(StepsTest, WaterSplashesAndNothingBelowIsSilent) {
  StepAt(5);
  EXPECT_EQ(Sounds("synth:pop"), 1) << "a water clip over water";
  EXPECT_EQ(Sounds("synth:step"), 0);
  StepSeconds(0.3);
  ParticleSystem* tracks = walker->GetComponent<StepsManager>()->Tracks.Get();
  const int marks = tracks ? tracks->ParticleCount() : 0;
  StepAt(40);  // the foot touches a crate: a step, over neither ground nor water
  EXPECT_EQ(Sounds("synth:pop") + Sounds("synth:step"), 1) << "over neither: no effect and no sound";
  EXPECT_EQ(tracks ? tracks->ParticleCount() : 0, marks) << "and no mark";
  // It was a step all the same: the next contact inside its interval is no new step.
  StepAt(-5);
  EXPECT_EQ(Sounds("synth:step"), 0) << "the step on the crate started the interval";
  StepSeconds(0.2);
  StepAt(-5);
  EXPECT_EQ(Sounds("synth:step"), 1);
}

TEST_F(StepsTest, AMarkLiesFlatOnTheGroundWhereTheFootSteppedAndStaysThere) {
  walker->GetTransform().SetRotation(math::Euler(0, 30, 0));
  const Vector3 forward = walker->GetTransform().Forward();
  StepAt(-5);
  ParticleSystem* tracks = walker->GetComponent<StepsManager>()->Tracks.Get();
  ASSERT_NE(tracks, nullptr);
  ASSERT_EQ(tracks->ParticleCount(), 1);
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const ParticleSystem::Particle& mark = tracks->Particles()[0];
    const Vector3 at = tracks->WorldPosition(mark);
    EXPECT_NEAR(at.x, -5, 1e-3f);
    EXPECT_NEAR(at.y, 0.0085f, 1e-3f) << "just above the ground's top";
    EXPECT_NEAR(at.z, 0, 1e-3f);
    Vector3 corners[4];
    tracks->QuadCorners(mark, {1, 0, 0}, {0, 1, 0}, corners);
    for (const Vector3& c : corners) EXPECT_NEAR(c.y, at.y, 1e-3f) << "the quad lies flat, not facing the camera";
    const Vector3 top = (corners[1] + corners[2]) * 0.5f - at;
    EXPECT_GT(glm::dot(glm::normalize(top), forward), 0.999f) << "the print points the way the foot did";
  };
  check("at once");
  walker->GetTransform().SetPosition({-2, 3, 4});
  StepSeconds(1.0);
  check("after the walker left");
}

}  // namespace
