// The street's passers-by in the real gameplay scene: they go round the pavement on
// the navigation mesh (past the delivery pallet), turn at the ends, and stay on their feet.
#include "core/PasserBy.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/SceneManager.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class PasserByTest : public bctest::WorldFixture {};

TEST_F(PasserByTest, PassersByWalkThePavementToTheEndsAndBack) {
  PrefKeys::Write(PrefKeys::Activity, 2);  // the busier day
  LoadScene("GamePlay");
  StepSeconds(1);
  ASSERT_TRUE(SceneManager::GetSceneByName("Street").IsValid()) << "the street came in on top";
  ASSERT_TRUE(NavigationSystem::Current().Mesh()) << "the pavement has its navigation mesh";
  std::vector<PasserBy*> walkers = world().FindObjectsOfType<PasserBy>();
  ASSERT_EQ(walkers.size(), 4u);
  std::map<PasserBy*, std::pair<float, float>> spanX;  // the x range each one covers
  std::map<PasserBy*, int> turns;
  std::map<PasserBy*, int> lastStop;
  for (PasserBy* p : walkers) {
    const float x = p->GetTransform().Position().x;
    spanX[p] = {x, x};
    lastStop[p] = p->CurrentStop();
  }
  for (int s = 0; s < 60; ++s) {
    StepSeconds(1);
    for (PasserBy* p : walkers) {
      const Vector3 at = p->GetTransform().Position();
      auto& [lo, hi] = spanX[p];
      lo = std::min(lo, at.x);
      hi = std::max(hi, at.x);
      EXPECT_NEAR(at.y, 0.0f, 0.1f) << p->GetGameObject().Name() << " stays on its feet";
      EXPECT_GT(at.z, -9.6f) << p->GetGameObject().Name() << " keeps off the road";
      EXPECT_LT(at.z, -6.4f) << p->GetGameObject().Name() << " keeps off the grass";
      if (p->CurrentStop() != lastStop[p]) ++turns[p];
      lastStop[p] = p->CurrentStop();
    }
  }
  for (PasserBy* p : walkers) {
    SCOPED_TRACE(p->GetGameObject().Name());
    EXPECT_GT(spanX[p].second - spanX[p].first, 20.0f) << "walks a good way along the street";
    EXPECT_GE(turns[p], 1) << "reached an end and went on round";
  }
}

}  // namespace
