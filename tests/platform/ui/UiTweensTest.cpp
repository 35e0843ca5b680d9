// Widget tweens from code and from authored tween sets in scene data.
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

#include "UiTestKit.h"
#include <gtest/gtest.h>

namespace {

// Tweens advance with the stepped frames, so each test decides how far they have got.
class UiTweens : public uitest::UiFixture {};

TEST_F(UiTweens, FadesFillsAndRevealsReachTheirEnds) {
  engine::GameObject* canvas = MakeCanvas();
  auto* group = canvas->AddComponent<engine::PanelGroup>();
  engine::Image* ring = MakeBox(canvas, "Ring", {0, 0}, {100, 100});
  auto* label = MakeRect(canvas, "Day", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<engine::Text>();
  label->text = "<color=yellow>Day</color> 2";
  // All four run over the same 0.1 s. The fill and the fade share one image but change different
  // fields, so neither disturbs the other.
  engine::tween::GroupFade(*group, 0, 0.1f);
  engine::tween::FillAmount(*ring, 0.25f, 0.1f);
  engine::tween::GraphicFade(*ring, 0.5f, 0.1f);
  engine::tween::TextReveal(*label, 0.1f);
  // The reveal hides the text as soon as it is created, before a frame could draw it whole.
  EXPECT_EQ(label->maxVisibleCharacters, 0);
  Step(2);
  // -1 means no limit, so anything above it shows the reveal is still under way.
  EXPECT_GT(label->maxVisibleCharacters, -1);
  EXPECT_GT(group->alpha, 0);
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(ring->color.a, 0.5f);
  EXPECT_FLOAT_EQ(ring->color.r, 1);  // only the alpha moved
  // The reveal ends by lifting the limit, not by leaving it at the five characters of "Day 2", so
  // longer text set later is not cut.
  EXPECT_EQ(label->maxVisibleCharacters, -1);
  // A tween whose widget is gone stops with it.
  auto t = engine::tween::FillAmount(*ring, 1, 1);
  // Three frames are far less than the tween's one second, so it can only have stopped because its
  // image went.
  world().Destroy(&ring->GetGameObject());
  Step(3);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(UiTweens, AuthoredSetsKnowTheWidgetKinds) {
  LoadSceneJson(R"({"scene": "Test", "objects": [{
    "name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{
      "name": "Countdown",
      "components": [
        {"type": "Image", "fields": {"type": "Filled"}, "fillAmount": 1},
        {"type": "TweenSet", "tweens": [
          {"kind": "FillAmount", "floatValue": 0, "duration": 0.5},
          {"kind": "GraphicColor", "color": "#ff0000", "duration": 0.5}
        ]}
      ]
    }]
  }]})");
  auto* image = FindPath("Canvas/Countdown")->GetComponent<engine::Image>();
  // Nothing here starts the set; loading the scene and stepping it is enough.
  StepSeconds(1);
  EXPECT_FLOAT_EQ(image->fillAmount, 0);
  // The authored colour names no alpha and ends up opaque.
  EXPECT_EQ(image->color, engine::Color(1, 0, 0, 1));
}

}  // namespace
