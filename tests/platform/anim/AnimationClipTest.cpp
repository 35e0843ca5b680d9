// Sampling clip channels at keys and between them: step, linear, spherical and cubic-spline keys.
#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds the channels that the sampling tests read. The values form one flat list: each key takes
// as many numbers as there are components, and a cubic key three times that, in the order
// in-tangent, value, out-tangent. Nothing here checks that the list fits the times, so the caller
// must get the count right.
ClipChannel Channel(ClipProperty property, ClipInterpolation interpolation, int components, std::vector<float> times,
                    std::vector<float> values) {
  ClipChannel c;
  c.target = "Node";
  c.property = property;
  c.interpolation = interpolation;
  c.components = components;
  c.times = std::move(times);
  c.values = std::move(values);
  return c;
}

struct SampleCase {
  const char* name;
  ClipInterpolation interpolation;
  float time;
  float expected;
};

TEST(AnimationClip, ScalarsSampleAtKeysBetweenKeysAndOutsideThem) {
  // Keys at 0, 1, 3 with values 0, 10, 30 (x only). Cubic keys carry in- and out-tangents.
  const ClipChannel linear = Channel(ClipProperty::Translation, ClipInterpolation::Linear, 3, {0, 1, 3},
                                     {0, 0, 0, 10, 0, 0, 30, 0, 0});
  ClipChannel step = linear;
  step.interpolation = ClipInterpolation::Step;
  // Tangents of 10 units per second everywhere: the spline is the straight line through the keys.
  const ClipChannel cubic = Channel(ClipProperty::Translation, ClipInterpolation::CubicSpline, 3, {0, 1, 3},
                                    {10, 0, 0, 0, 0, 0, 10, 0, 0,     //
                                     10, 0, 0, 10, 0, 0, 10, 0, 0,    //
                                     10, 0, 0, 30, 0, 0, 10, 0, 0});
  // Linear at 2 s lies halfway between the keys at 1 and 3, so (10 + 30) / 2 = 20. The cubic case
  // reaches the same 20, because at mid-span its equal tangents add and subtract the same amount.
  // Times outside the keys hold the nearest key's value.
  const SampleCase cases[] = {
      {"linear at a key", ClipInterpolation::Linear, 1, 10},
      {"linear mid-key", ClipInterpolation::Linear, 2, 20},
      {"linear quarter", ClipInterpolation::Linear, 0.25f, 2.5f},
      {"linear before the first key", ClipInterpolation::Linear, -1, 0},
      {"linear after the last key", ClipInterpolation::Linear, 9, 30},
      {"step at a key", ClipInterpolation::Step, 1, 10},
      {"step mid-key holds the earlier key", ClipInterpolation::Step, 2.9f, 10},
      {"step at the last key", ClipInterpolation::Step, 3, 30},
      {"cubic at a key", ClipInterpolation::CubicSpline, 1, 10},
      {"cubic mid-key", ClipInterpolation::CubicSpline, 0.5f, 5},
      {"cubic on the long span", ClipInterpolation::CubicSpline, 2, 20},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The interpolation kind picks the channel, so a case must name the kind whose keys it was
    // worked out for.
    const ClipChannel& ch = c.interpolation == ClipInterpolation::Linear ? linear
                            : c.interpolation == ClipInterpolation::Step ? step
                                                                         : cubic;
    // Sample writes one number per component: three for a translation, four for the rotation
    // further down.
    float out[3];
    AnimationClip::Sample(ch, c.time, out);
    EXPECT_NEAR(out[0], c.expected, 1e-4f);
  }
}

TEST(AnimationClip, CubicTangentsBendTheCurveBetweenKeys) {
  // Value 0 at both keys, out-tangent 4 at the first: the curve rises then comes back.
  const ClipChannel c = Channel(ClipProperty::Translation, ClipInterpolation::CubicSpline, 3, {0, 1},
                                {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  float out[3];
  AnimationClip::Sample(c, 0.5f, out);
  // h10(0.5) = 0.125, times the tangent 4 and the span 1.
  EXPECT_NEAR(out[0], 0.5f, 1e-5f);
}

TEST(AnimationClip, RotationsInterpolateOnTheSphereTheShortWay) {
  // 0 and 90 degrees about y, the second written with the opposite sign.
  const float s = std::sqrt(0.5f);
  // Negating all four numbers leaves a rotation unchanged, so the second key still means 90
  // degrees. Blended without flipping the sign back, the midpoint would be -135 degrees instead of
  // 45.
  const ClipChannel c = Channel(ClipProperty::Rotation, ClipInterpolation::Linear, 4, {0, 1},
                                {0, 0, 0, 1, 0, -s, 0, -s});
  float out[4];
  AnimationClip::Sample(c, 0.5f, out);
  // The channel stores x, y, z, w, while this constructor takes w first.
  const Quaternion q(out[3], out[0], out[1], out[2]);
  EXPECT_NEAR(glm::length(Vector4(out[0], out[1], out[2], out[3])), 1, 1e-5f);
  EXPECT_NEAR(math::Angle(q, math::AngleAxis(45, math::Up())), 0, 0.05f);
}

TEST(AnimationClip, EventsStayInTimeOrderAndLengthFollowsTheKeys) {
  AnimationClip clip;
  // Added out of order on purpose: the list must come out sorted by time, as A, M, B.
  clip.AddEvent({0.8f, "B"});
  clip.AddEvent({0.2f, "A"});
  clip.AddEvent({0.5f, "M"});
  ASSERT_EQ(clip.Events().size(), 3u);
  EXPECT_EQ(clip.Events()[0].functionName, "A");
  EXPECT_EQ(clip.Events()[2].functionName, "B");
  clip.channels.push_back(Channel(ClipProperty::Scale, ClipInterpolation::Linear, 3, {0, 2.5f}, {1, 1, 1, 2, 2, 2}));
  // The channel was pushed straight into the list, so the length has to be recalculated
  // explicitly. It becomes the time of the last key, 2.5.
  clip.RecalculateLength();
  EXPECT_FLOAT_EQ(clip.length, 2.5f);
}

}  // namespace
