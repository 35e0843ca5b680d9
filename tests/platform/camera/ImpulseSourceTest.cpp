// Impulse shakes: what they do to the shown view and that they always come back to rest.
#include "platform/camera/CameraFixture.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Each test fires impulses from one source and measures how far the view strays from a single
// undamped shot at (0, 1, 0) with identity rotation. The constructor steps one frame so that the
// view is at that shot before a shake begins. Deviation advances the world itself, so every call
// uses up part of the 0.5 s shake, which lasts 32 frames of 1/64 s.
class ImpulseSourceTest : public bctest::CameraFixture {
 protected:
  ImpulseSourceTest() {
    rest = Shot("Player", 10, {0, 1, 0});
    source = world().CreateGameObject("Shaker")->AddComponent<ImpulseSource>();
    source->duration = 0.5f;
    Step();
  }
  // The largest distance and turn from the resting view over `frames` frames.
  std::pair<float, float> Deviation(int frames) {
    float distance = 0, degrees = 0;
    for (int i = 0; i < frames; ++i) {
      Step();
      distance = std::max(distance, glm::length(ViewPosition() - Vector3(0, 1, 0)));
      degrees = std::max(degrees, math::Angle(brain->GetTransform().Rotation(), Quaternion(1, 0, 0, 0)));
    }
    return {distance, degrees};
  }
  VirtualCamera* rest = nullptr;
  ImpulseSource* source = nullptr;
};

TEST_F(ImpulseSourceTest, AnImpulseShakesTheViewAndDecaysBackToRest) {
  source->GenerateImpulse();
  const auto [distance, degrees] = Deviation(16);  // the first quarter second
  EXPECT_GT(distance, 0.2f * source->amplitude);
  // Three axes at full amplitude give a length of sqrt(3), about 1.732 times the amplitude, so
  // 1.74 is the bound with a little slack.
  EXPECT_LE(distance, 1.74f * source->amplitude) << "each axis stays within the amplitude";
  EXPECT_GT(degrees, 0.2f * source->rotationAmplitude);
  // Frames 17 to 26 pass unmeasured; the next five end at frame 31, one short of the full 32.
  Step(10);
  const auto [lateDistance, lateDegrees] = Deviation(5);  // the last tenth of a second
  EXPECT_LT(lateDistance, 0.25f * distance) << "it fades out rather than stopping dead";
  EXPECT_LT(lateDegrees, 0.25f * degrees);

  Step(1);
  EXPECT_EQ(ViewPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(brain->GetTransform().Rotation(), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(world().GetSystem<CameraSystem>().ImpulseCount(), 0u) << "a faded shake is forgotten";
}

TEST_F(ImpulseSourceTest, StrongerImpulsesShakeMoreAndNothingShakesWithoutStrengthOrGain) {
  source->GenerateImpulse(0.5f);
  // 32 frames cover the whole 0.5 s, so the weak shake is over before the strong one starts and
  // the two never add up.
  const float weak = Deviation(32).first;
  source->GenerateImpulse(3.0f);
  const float strong = Deviation(32).first;
  EXPECT_GT(strong, 2 * weak);

  source->GenerateImpulse(0);
  source->duration = 0;
  source->GenerateImpulse(1);
  EXPECT_EQ(world().GetSystem<CameraSystem>().ImpulseCount(), 0u);

  source->duration = 0.5f;
  brain->impulseGain = 0;
  source->GenerateImpulse(1);
  EXPECT_EQ(Deviation(16).first, 0);
}

TEST_F(ImpulseSourceTest, AShakeHoldsWhileTheGameIsFrozen) {
  source->GenerateImpulse();
  Step(4);
  Time::SetTimeScale(0);
  const Vector3 frozen = ViewPosition();
  // Without a visible offset here, the comparison after the freeze would pass even if nothing were
  // held.
  ASSERT_NE(frozen, Vector3(0, 1, 0));
  // 60 frames are about 0.94 s, longer than the whole shake, so a shake running on unscaled time
  // would have ended.
  Step(60);
  EXPECT_EQ(ViewPosition(), frozen);
  Time::SetTimeScale(1);
  StepSeconds(0.5);
  EXPECT_EQ(ViewPosition(), Vector3(0, 1, 0));
}

}  // namespace
