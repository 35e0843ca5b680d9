// Fades: the hint object's repeating pulse, the one-off alpha tween and the transition switch.
#include "pizza/MaterialAnimator.h"
#include "pizza/MaterialFader.h"
#include "pizza/TransitionHandler.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Lets fades run in simulated time and judges them by the material's alpha and by the log. The
// hint fades by itself from start-up, the animator tweens at start when CanAnimate is set or when
// called directly, and the transition handler switches an object on. A missing renderer or
// material has to end in a log line, not a crash.
class MaterialFaderTest : public bctest::WorldFixture {};

TEST_F(MaterialFaderTest, OverlappingFadesKeepTheHintFromStayingInvisible) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"id": "h", "name": "Hint", "components": [{"type": "MeshRenderer", "mesh": "box"},
      {"type": "MaterialFader", "meshRenderer": {"ref": "h", "component": "MeshRenderer"}}]}]})");
  auto* fader = FindPath("Hint")->GetComponent<MaterialFader>();
  Step();
  ASSERT_NE(fader->material, nullptr);
  EXPECT_FLOAT_EQ(fader->originalColor.a, 1);
  int run = 0, longestRun = 0;
  float lowest = 1;
  // 360 frames are 6 s at 60 frames a second. The lowest alpha shows that fading happens at all;
  // the longest unbroken run below 0.01 shows how long the hint was gone, and one brighter frame
  // sets the run back to 0.
  for (int i = 0; i < 360; ++i) {
    Step();
    const float a = fader->material->GetColor().a;
    lowest = std::min(lowest, a);
    run = a < 0.01f ? run + 1 : 0;
    longestRun = std::max(longestRun, run);
  }
  EXPECT_LT(lowest, 0.9f) << "it fades";
  EXPECT_LT(longestRun, 30) << "fades overlap, so it never stays invisible for half a second: " << longestRun;
  EXPECT_TRUE(Logged("Fade-out complete!"));
  EXPECT_TRUE(Logged("Fade-in complete!"));
}

TEST_F(MaterialFaderTest, WithoutARendererEachFadeLogsItsError) {
  LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Hint", "components": [{"type": "MaterialFader"}]}]})",
                false);
  StepSeconds(1.6);
  // The renderer error comes once, while the material error comes again with each fade, at least
  // twice within 1.6 s.
  EXPECT_EQ(LogCount("Mesh Renderer is not assigned!"), 1);
  EXPECT_GE(LogCount("Material is not assigned or found!"), 2);
}

TEST_F(MaterialFaderTest, TheAnimatorTweensTheBaseAlphaAtStartAndWarnsWithoutAMaterial) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "Glass", "components": [{"type": "MaterialAnimator", "material": "#ff0000", "alpha": 0.25,
      "duration": 0.5, "CanAnimate": true}]},
    {"name": "Empty", "components": [{"type": "MaterialAnimator"}]}]})");
  auto* animator = FindPath("Glass")->GetComponent<MaterialAnimator>();
  StepSeconds(0.7);
  EXPECT_NEAR(animator->material->GetColor("_BaseColor").a, 0.25f, 1e-3);
  // Red stays at 1: the tween changes the alpha and has to leave the rest of the colour.
  EXPECT_FLOAT_EQ(animator->material->GetColor("_BaseColor").r, 1);
  // This object has no CanAnimate in the scene and logged nothing at start, so two calls give
  // exactly two warnings.
  FindPath("Empty")->GetComponent<MaterialAnimator>()->AnimateAlpha();
  FindPath("Empty")->GetComponent<MaterialAnimator>()->AnimateAlpha();
  EXPECT_EQ(LogCount("Material does not have a '_Color' or '_BaseColor' property to modify alpha."), 2);
}

TEST_F(MaterialFaderTest, TheTransitionShowsUnlessItIsTheFirstTime) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"id": "t", "name": "Swirl", "active": false},
    {"name": "Later", "components": [{"type": "TransitionHandler", "InTransition": {"ref": "t"}}]},
    {"name": "First", "components": [{"type": "TransitionHandler", "InTransition": {"ref": "t"}, "IsFirstTime": true}]}]})");
  // Called before the other handler because both point at the same object, which would otherwise
  // already be on.
  FindPath("First")->GetComponent<TransitionHandler>()->ActivateTransition();
  EXPECT_FALSE(FindPath("Swirl")->ActiveSelf());
  FindPath("Later")->GetComponent<TransitionHandler>()->ActivateTransition();
  EXPECT_TRUE(FindPath("Swirl")->ActiveSelf());
}

}  // namespace
