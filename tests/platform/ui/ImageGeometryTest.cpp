// Fill, nine-slice and aspect geometry of images.
#include "platform/ui/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::FillMethod;
using engine::UiMesh;
using engine::UiRect;
using engine::Vector2;

// Builds image meshes and measures them as geometry, so the fill tests need not know how a shape
// is cut into triangles. Area adds up triangle sizes, Covers probes single points and
// AllCounterClockwise checks winding; these read positions through the index list and rest on
// SignedArea. An area can't tell where a fill lies, so point probes settle that. The rectangle is
// centred on the origin, x from -100 to 100 and y from -50 to 50, so negating a coordinate mirrors
// a point into another quadrant.
const UiRect kRect{-100, -50, 200, 100};  // deliberately not square
const engine::Color kWhite{1, 1, 1, 1};

// Half the cross product of two edges: positive when a, b, c run counter-clockwise with y up,
// negative when clockwise, zero when they lie on one line.
float SignedArea(const Vector2& a, const Vector2& b, const Vector2& c) {
  return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

float Area(const UiMesh& m) {
  float sum = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    // The absolute value keeps triangles of opposite winding from cancelling out. Overlapping
    // triangles count twice, so a mesh that overlaps itself measures too large.
    sum += std::abs(SignedArea(m.vertices[m.indices[i]].position, m.vertices[m.indices[i + 1]].position,
                               m.vertices[m.indices[i + 2]].position));
  }
  return sum;
}

bool AllCounterClockwise(const UiMesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    // The tolerance lets zero-area slivers and rounding errors through.
    if (SignedArea(m.vertices[m.indices[i]].position, m.vertices[m.indices[i + 1]].position,
                   m.vertices[m.indices[i + 2]].position) < -1e-3f) {
      return false;
    }
  }
  return true;
}

bool Covers(const UiMesh& m, const Vector2& p) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
    const float d1 = SignedArea(p, a, b), d2 = SignedArea(p, b, c), d3 = SignedArea(p, c, a);
    // The point is inside when no two edges see it on opposite sides, whichever way the triangle
    // winds. Zero counts as neither sign, so a point on an edge is covered.
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

UiMesh Radial(int origin, bool clockwise, float amount) {
  UiMesh m;
  engine::AppendFill(m, kRect, {0, 0, 1, 1}, FillMethod::Radial360, origin, clockwise, amount, kWhite);
  return m;
}

TEST(ImageFill, RadialAreaFollowsTheFillAmount) {
  const float full = kRect.width * kRect.height;
  // Exact at the corners and edge midpoints the sweep passes; in between the area only grows.
  float last = 0;
  for (float amount = 0.01f; amount <= 1.0f; amount += 0.01f) {
    const float area = Area(Radial(engine::kOriginLeft, true, amount));
    EXPECT_GT(area, last) << amount;
    last = area;
  }
  // Corners fall on odd eighths although the rectangle isn't square: an eighth from the top is the
  // triangle (0, 0), (0, 50), (100, 50), 2500 of 20000. A true 45 degree sweep would reach only
  // (50, 50) and give 1250.
  for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.75f, 1.0f}) {
    for (bool clockwise : {true, false}) {
      const UiMesh m = Radial(engine::kOriginTop, clockwise, amount);
      EXPECT_NEAR(Area(m), full * amount, full * 1e-4f) << amount << (clockwise ? " cw" : " ccw");
      EXPECT_TRUE(AllCounterClockwise(m)) << amount;
    }
  }
  // Amounts outside 0 to 1 act like the nearer end: -1 draws nothing and 7 draws the whole
  // rectangle.
  EXPECT_TRUE(Radial(engine::kOriginTop, true, 0).Empty());
  EXPECT_TRUE(Radial(engine::kOriginTop, true, -1).Empty());
  EXPECT_NEAR(Area(Radial(engine::kOriginTop, true, 7)), full, 1e-2f);
}

TEST(ImageFill, QuarterRadialCoversTheQuadrantAfterItsOrigin) {
  struct Case {
    int origin;
    bool clockwise;
    Vector2 inside;  // the centre of the quadrant a quarter fill must cover
  };
  const Case cases[] = {
      {engine::kOriginTop, true, {50, 25}},      {engine::kOriginTop, false, {-50, 25}},
      {engine::kOriginBottom, true, {-50, -25}}, {engine::kOriginBottom, false, {50, -25}},
      {engine::kOriginRight, true, {50, -25}},   {engine::kOriginLeft, true, {-50, 25}},
  };
  for (const Case& c : cases) {
    const UiMesh m = Radial(c.origin, c.clockwise, 0.25f);
    // Cutting the quadrant along either diagonal puts its centre on a shared edge, which Covers
    // accepts.
    EXPECT_TRUE(Covers(m, c.inside)) << c.origin << c.clockwise;
    EXPECT_FALSE(Covers(m, -c.inside)) << c.origin << c.clockwise;
    EXPECT_FALSE(Covers(m, {-c.inside.x, c.inside.y})) << c.origin << c.clockwise;
    EXPECT_FALSE(Covers(m, {c.inside.x, -c.inside.y})) << c.origin << c.clockwise;
  }
  const UiMesh full = Radial(engine::kOriginTop, true, 1);
  for (Vector2 p : {Vector2(99, 49), Vector2(-99, 49), Vector2(-99, -49), Vector2(99, -49)})
    EXPECT_TRUE(Covers(full, p));
}

TEST(ImageFill, TextureCoordinatesFollowPositions) {
  UiMesh m;
  // The texture rectangle is given as two corners, so both u and v span 0.5. A fill of 0.6 ends
  // between the bottom midpoint (0.5) and the next corner (0.625), which tests an interpolated
  // point on the edge.
  engine::AppendFill(m, kRect, {0.5f, 0.25f, 1, 0.75f}, FillMethod::Radial360, engine::kOriginTop, true, 0.6f,
                     kWhite);
  ASSERT_FALSE(m.Empty());
  for (const auto& v : m.vertices) {
    const Vector2 t = (v.position - kRect.Min()) / kRect.Size();
    EXPECT_NEAR(v.uv.x, 0.5f + 0.5f * t.x, 1e-5f);
    EXPECT_NEAR(v.uv.y, 0.25f + 0.5f * t.y, 1e-5f);
  }
}

TEST(ImageFill, BarsGrowFromTheirOrigin) {
  UiMesh fromRight;
  // Origin 1 is the right end: 0.6 of 200 is 120 units, so the bar covers x from -20 to 100.
  engine::AppendFill(fromRight, kRect, {0, 0, 1, 1}, FillMethod::Horizontal, 1, true, 0.6f, kWhite);
  EXPECT_TRUE(Covers(fromRight, {90, 0}));
  EXPECT_FALSE(Covers(fromRight, {-30, 0}));
  EXPECT_NEAR(Area(fromRight), 0.6f * 200 * 100, 1e-2f);
  UiMesh fromBottom;
  // Origin 0 is the bottom end: 0.3 of 100 covers y from -50 to -20.
  engine::AppendFill(fromBottom, kRect, {0, 0, 1, 1}, FillMethod::Vertical, 0, true, 0.3f, kWhite);
  EXPECT_TRUE(Covers(fromBottom, {0, -45}));
  EXPECT_FALSE(Covers(fromBottom, {0, 0}));
}

TEST(ImageSliced, CornersKeepTheirSizeAndShrinkWhenTheRectIsTooSmall) {
  UiMesh m;
  engine::AppendSliced(m, kRect, {0, 0, 1, 1}, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, kWhite, true);
  // Nine quads of two triangles each. The checks below also fix the vertex order: the bottom-left
  // quad comes first, and its third vertex is the inner corner, (-100, -50) plus the border of 10.
  ASSERT_EQ(m.indices.size(), 9u * 6u);
  // The bottom-left quad is the border's size and samples the texture's corner.
  EXPECT_EQ(m.vertices[2].position, Vector2(-90, -40));
  EXPECT_EQ(m.vertices[2].uv, Vector2(0.25f, 0.25f));
  EXPECT_NEAR(Area(m), 200 * 100, 1e-2f);

  UiMesh hollow;
  engine::AppendSliced(hollow, kRect, {0, 0, 1, 1}, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, kWhite,
                       false);
  EXPECT_EQ(hollow.indices.size(), 8u * 6u);

  UiMesh tiny;
  // Two borders of 10 don't fit in a width of 10. Unshrunk, they would stick out past x = 10 or
  // overlap, and the summed area would exceed 1000.
  engine::AppendSliced(tiny, {0, 0, 10, 100}, {0, 0, 1, 1}, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f},
                       kWhite, true);
  for (const auto& v : tiny.vertices) EXPECT_LE(v.position.x, 10.0f);
  EXPECT_NEAR(Area(tiny), 10 * 100, 1e-2f);
}

TEST(ImageAspect, FitsCentredInside) {
  // Height limits the wide case: 100 * 2 = 200 wide, with the spare 200 split into 100 on each
  // side. Width limits the tall one: 100 / 2 = 50 high, leaving 175 above and below.
  const UiRect wide = engine::FitAspect({0, 0, 400, 100}, 2);
  EXPECT_EQ(wide, (UiRect{100, 0, 200, 100}));
  const UiRect tall = engine::FitAspect({0, 0, 100, 400}, 2);
  EXPECT_EQ(tall, (UiRect{0, 175, 100, 50}));
}

}  // namespace
