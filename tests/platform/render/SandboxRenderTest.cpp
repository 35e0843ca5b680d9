// The shipped Sandbox scene rendered offscreen: what it holds shows where it stands.
#include "platform/render/Renderer.h"

#include "RenderFixture.h"
#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using bctest::Rgb;

namespace {

class SandboxRender : public bctest::RenderFixture {};

TEST_F(SandboxRender, TheKitchenShowsItsPropsLabelSteamAndRollingDough) {
  LoadScene("Sandbox");
  RenderFrame();
  const Rgb tomato = AtWorld({-2.3f, 1.45f, 4.3f});
  EXPECT_GT(tomato.r, 150);
  EXPECT_LT(tomato.g, 110) << tomato;
  const Rgb pickle = AtWorld({-1.3f, 1.45f, 4.3f});
  EXPECT_GT(pickle.g, pickle.r + 30) << pickle;
  EXPECT_GT(pickle.g, pickle.b + 30) << pickle;
  // The candy is seen through the glass jar: pink, lightened by the glass.
  const Rgb candy = AtWorld({3.3f, 0.45f, 1.2f});
  EXPECT_GT(candy.r, candy.g + 40) << candy;
  EXPECT_GT(candy.b, candy.g) << candy;
  // The label's plate, beside its text: dark blue.
  const Rgb plate = AtWorld({1.15f, 3.02f, 0.6f});
  EXPECT_LT(plate.r, 90) << plate;
  EXPECT_GT(plate.b, plate.r) << plate;
  // Steam is white: how white a few points over the pot are (the darkest channel).
  const Vector3 overPot[] = {{3.2f, 1.1f, -1.6f}, {3.2f, 1.3f, -1.6f}, {3.2f, 1.5f, -1.6f}};
  int whiteBefore[3];
  for (int i = 0; i < 3; ++i) {
    const Rgb c = AtWorld(overPot[i]);
    whiteBefore[i] = std::min({c.r, c.g, c.b});
  }

  // A second and a half on, the dough has rolled out to twice its width.
  const Vector3 rim{1.3f + 0.48f, 0.4f, -2.5f};
  const Rgb before = AtWorld(rim);
  StepSeconds(1.5);
  auto* dough = FindPath("Dough")->GetComponent<SkinnedMeshRenderer>();
  EXPECT_GT(dough->GetBlendShapeWeight(0), 95);
  RenderFrame();
  const Rgb after = AtWorld(rim);
  EXPECT_GT(after.b, before.b + 40) << before << " then " << after;
  // By now steam has risen over the pot, whitening the teal wall behind it.
  int whitened = 0;
  for (int i = 0; i < 3; ++i) {
    const Rgb c = AtWorld(overPot[i]);
    whitened = std::max(whitened, std::min({c.r, c.g, c.b}) - whiteBefore[i]);
  }
  EXPECT_GT(whitened, 60);
}

}  // namespace
