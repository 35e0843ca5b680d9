// Material colour and fade tweens, and blend-shape weights driven by code and by authored tween sets.
#include "platform/core/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs material and blend-shape tweens against simulated time and checks values halfway, past the
// end and after their target is gone. The first test starts tweens from code on a material it
// owns; the second loads them from scene JSON and lets the components start them. Both advance the
// world with the fixture's step calls, since tweens move only as the world steps.
class RenderTweensTest : public bctest::WorldFixture {};

TEST_F(RenderTweensTest, MaterialTweensReachTheirEndAndDieWithTheMaterial) {
  auto m = std::make_shared<Material>(Color(1, 0, 0, 1));
  // The two tweens drive different properties of one material and run side by side.
  tween::MaterialColor(m, Color(0, 0, 1, 1), 1).SetEase(Ease::Linear);
  tween::MaterialColor(m, "_EmissionColor", Color(0, 1, 0, 1), 1).SetEase(Ease::Linear);
  StepSeconds(0.5);
  // Linear easing takes red from 1 to 0 in a second, so half a second in it is about 0.5; the
  // tolerance absorbs frame rounding.
  EXPECT_NEAR(m->GetColor().r, 0.5f, 0.05f);
  // 0.5 + 0.6 = 1.1 seconds, past the one-second end, so the final colours can be compared
  // exactly.
  StepSeconds(0.6);
  EXPECT_EQ(m->GetColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(m->Emission(), Color(0, 1, 0, 1));

  tween::MaterialFade(m, 0, 1);
  StepSeconds(1.1);
  EXPECT_EQ(m->GetColor().a, 0);
  EXPECT_EQ(m->GetColor().b, 1) << "a fade keeps the colour";
  EXPECT_TRUE(m->Blends());

  // With five seconds to run, the tween can't have finished by the next step; only the loss of its
  // material can end it.
  Tween orphan = tween::MaterialColor(m, Color::White(), 5);
  m.reset();  // nothing else holds the material
  Step();
  EXPECT_FALSE(orphan.IsActive());
}

TEST_F(RenderTweensTest, ATweenSetRollsTheDoughOutByItsBlendShape) {
  auto result = LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Dough", "components": [
      {"type": "SkinnedMeshRenderer", "mesh": "dough", "material": "#f3dfae"},
      {"type": "TweenSet", "tweens": [{"kind": "BlendShape", "text": "Flatten", "floatValue": 100, "duration": 1,
                                       "ease": "Linear"},
                                      {"kind": "MaterialColor", "color": "#000000", "duration": 1}]}]},
      {"name": "Other", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "#f3dfae"}]}]})");
  ASSERT_TRUE(result.ok);
  auto* dough = FindPath("Dough")->GetComponent<SkinnedMeshRenderer>();
  StepSeconds(0.5);
  // Half of a linear second towards 100 gives 50, with 3 either way for frame steps.
  EXPECT_NEAR(dough->GetBlendShapeWeight(0), 50, 3);
  StepSeconds(0.6);
  EXPECT_EQ(dough->GetBlendShapeWeight(0), 100);
  EXPECT_NEAR(dough->SourceMesh()->GetBounds().extents.x, 1.0f, 0.01f);
  // The colour tween recoloured the dough's own copy, not the material the other object shares.
  EXPECT_EQ(dough->sharedMaterial->GetColor(), Color(0, 0, 0, 1));
  EXPECT_NE(FindPath("Other")->GetComponent<MeshRenderer>()->sharedMaterial->GetColor(), Color(0, 0, 0, 1));

  auto bad = LoadSceneJson(R"({"scene": "Bad", "objects": [{"name": "Ball", "components": [
      {"type": "SkinnedMeshRenderer", "mesh": "dough"},
      {"type": "TweenSet", "tweens": [{"kind": "BlendShape", "text": "Melt", "floatValue": 100}]}]}]})",
                           true, "Bad");
  // A wrong shape name doesn't fail the load; it is logged once the tween set runs, hence the step
  // before the check.
  ASSERT_TRUE(bad.ok);
  Step();
  EXPECT_TRUE(Logged("no blend shape \"Melt\""));
  // The dough of the first scene is used again here, so the second load must leave that scene in
  // place.
  dough->SetBlendShapeWeight(7, 10);
  EXPECT_TRUE(Logged("no blend shape 7"));
  dough->SetBlendShapeWeight(0, 140);
  EXPECT_EQ(dough->GetBlendShapeWeight(0), 100) << "weights stay within 0..100";
}

}  // namespace
