// The scene's rotation conventions: Euler angles round-trip and follow the scene axes.
#include "platform/core/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(MathEuler, RoundTripsAndFollowsTheSceneAxes) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 170, 350}};
  for (const Vector3& e : cases) {
    const Vector3 back = math::ToEuler(math::Euler(e));
    EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // +90 about y turns forward (+z) into right (+x).
  const Vector3 f = math::Euler(0, 90, 0) * math::Forward();
  EXPECT_NEAR(glm::distance(f, math::Right()), 0.0f, 1e-5f);
}

}  // namespace
