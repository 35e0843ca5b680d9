// Ease curves at known points, their ends, and keyframed curves used as eases.
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Checks the ease function against known values, then AnimationCurve on its own, then a curve
// driving a live tween. The tests before CurveEase call EaseValue and Evaluate directly and need
// no world; the last one steps a world, because a tween moves as frames pass. Rows of EasePoint
// feed the formula and flash tests, and the trace text names the row that failed.
TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsOutside) {
  // The walk by integer relies on the enum values from Linear to Custom being contiguous; an ease
  // placed outside that span would go unchecked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Custom); ++e) {
    const Ease ease = static_cast<Ease>(e);
    SCOPED_TRACE(EaseName(ease));
    EXPECT_EQ(EaseValue(ease, 0), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    // NaN is neither below 0 nor above 1, so a clamp made of those two comparisons would let it
    // through; it has to read as the start.
    EXPECT_EQ(EaseValue(ease, NAN), 0.0f);
  }
}

struct EasePoint {
  Ease ease;
  float t;
  float expected;
  // Rows with three values leave this to the ease's default. The flash eases read it as the number
  // of blinks.
  float overshoot = kEaseDefault;
};

TEST(Ease, StandardEasesMatchTheirFormulasAtKnownPoints) {
  const std::vector<EasePoint> points = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.13397460f},
      {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::InOutCirc, 0.25f, 0.06698730f},
      {Ease::InOutCirc, 0.75f, 0.93301270f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.08769750f},
      {Ease::OutBack, 0.5f, 1.08769750f},
      {Ease::InOutBack, 0.25f, -0.09968184f},
      {Ease::InBack, 0.5f, 0.125f, 0.0f},  // no overshoot: a plain cubic
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const EasePoint& p : points) {
    SCOPED_TRACE(std::string(EaseName(p.ease)) + " at " + std::to_string(p.t));
    EXPECT_NEAR(EaseValue(p.ease, p.t, p.overshoot), p.expected, 2e-6);
  }
}

// n blinks make 2n - 1 strokes, so an overshoot of 1 leaves a single rise and 0.3 gives 0.3.
// InFlash scales its peaks by t (0.6 at 0.6), while OutFlash lifts its troughs to t (0.4 at 0.4).
TEST(Ease, FlashEasesBlinkUpToFullAndSettleThere) {
  // Three blinks by default: five strokes of a fifth each, peaks at 0.2, 0.6 and the end.
  const std::vector<EasePoint> points = {
      {Ease::Flash, 0.1f, 0.5f},      {Ease::Flash, 0.2f, 1.0f},      {Ease::Flash, 0.4f, 0.0f},
      {Ease::Flash, 0.6f, 1.0f},      {Ease::InFlash, 0.2f, 0.2f},    {Ease::InFlash, 0.6f, 0.6f},
      {Ease::OutFlash, 0.4f, 0.4f},   {Ease::OutFlash, 0.2f, 1.0f},   {Ease::InOutFlash, 0.4f, 0.0f},
      {Ease::InOutFlash, 0.6f, 1.0f}, {Ease::InOutFlash, 0.8f, 0.6f}, {Ease::Flash, 0.3f, 0.3f, 1.0f},
  };
  for (const EasePoint& p : points) {
    SCOPED_TRACE(std::string(EaseName(p.ease)) + " at " + std::to_string(p.t));
    EXPECT_NEAR(EaseValue(p.ease, p.t, p.overshoot), p.expected, 1e-5);
  }
}

TEST(AnimationCurve, LinearSmoothAndSteppedKeysEvaluateAsKeyed) {
  const AnimationCurve tent = AnimationCurve::Linear({{0, 0}, {0.5f, 1}, {1, 0}});
  EXPECT_FLOAT_EQ(tent.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(tent.Evaluate(0.75f), 0.5f);
  EXPECT_FLOAT_EQ(tent.Evaluate(-1), 0) << "holds the first value before the first key";
  EXPECT_FLOAT_EQ(tent.Evaluate(2), 0);

  const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
  // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625, where a straight line would give 0.25.
  EXPECT_FLOAT_EQ(s.Evaluate(0.25f), 0.15625f) << "flat tangents make a smoothstep";

  const AnimationCurve hill = AnimationCurve::Smooth({{2, 0}, {0, 0}, {1, 2}});  // unsorted on purpose
  EXPECT_FLOAT_EQ(hill.Evaluate(1), 2);
  // The sorted keys mirror each other around time 1, so equal distances from the top must give
  // equal heights.
  EXPECT_FLOAT_EQ(hill.Evaluate(0.5f), hill.Evaluate(1.5f));

  AnimationCurve step;
  step.keys = {{0, 1, 0, INFINITY}, {1, 5, 0, 0}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1) << "an infinite tangent holds the value to the next key";

  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

class CurveEase : public bctest::WorldFixture {};

TEST_F(CurveEase, ATweenPlaysItsCurvesKeyedRangeOverItsDuration) {
  SetFrameTime(0.125f);
  float value = 0;
  // Keyed over 0..2 s of curve time; played over a 1 s tween.
  const AnimationCurve curve = AnimationCurve::Linear({{0, 0}, {1, 0.2f}, {2, 1}});
  tween::To<float>(
      {}, [&] { return value; }, [&](const float& v) { value = v; }, 10, 1)
      .SetEase(curve);
  // Four frames are half the tween, which maps to curve time 1 and its key 0.2, so the value is 0
  // + 10 * 0.2 = 2.
  Step(4);
  EXPECT_NEAR(value, 2, 1e-5);
  // At 0.75 s the curve is read at 1.5, midway between 0.2 and 1, which gives 0.6 and so 6.
  Step(2);
  EXPECT_NEAR(value, 6, 1e-5);
  Step(2);
  EXPECT_FLOAT_EQ(value, 10);
}

}  // namespace
