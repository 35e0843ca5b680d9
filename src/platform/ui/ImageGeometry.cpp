// Fill fans, nine-slice quads and aspect fitting.
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Computes the triangles of partly filled and nine-slice images and fits rectangles to an aspect
// ratio. Fills are worked out in 0..1 coordinates and mapped by Lerp2 to both position and uv, so
// the picture is uncovered rather than squeezed. Radial fills walk the outline of a square from
// the start angle and fan it from the centre. Each function appends to the mesh or returns a value
// and keeps no state.
Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) { return a + (b - a) * t; }

// Where a ray from the centre of the [-1, 1] square at `degrees` leaves it.
Vector2 SquareEdgePoint(float degrees) {
  const float a = degrees * math::kDeg2Rad;
  const Vector2 d(std::cos(a), std::sin(a));
  // Dividing by the larger component puts the point on the border: 45 degrees gives (1, 1), 30
  // degrees about (1, 0.58).
  const float m = std::max(std::abs(d.x), std::abs(d.y));
  return d / m;
}

}  // namespace

void AppendFill(UiMesh& mesh, const UiRect& rect, const UvRect& uv, FillMethod method, int origin,
                bool clockwise, float amount, const Color& color) {
  // Written as a negation so that NaN is rejected along with zero and negative amounts.
  if (!(amount > 0)) return;
  amount = std::min(amount, 1.0f);
  const Vector2 uvMin(uv.x, uv.y), uvMax(uv.z, uv.w);
  // Positions from normalised coordinates in the rectangle (0..1 each way).
  auto vertex = [&](const Vector2& t) {
    return mesh.AddVertex(Lerp2(rect.Min(), rect.Max(), t), Lerp2(uvMin, uvMax, t), color);
  };

  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    Vector2 lo(0, 0), hi(1, 1);
    const int axis = method == FillMethod::Horizontal ? 0 : 1;
    if (origin == 1) {
      // Origin 1 fills from the right or top: an amount of 0.25 keeps 0.75 to 1 on the axis.
      lo[axis] = 1 - amount;
    } else {
      hi[axis] = amount;
    }
    const uint32_t a = vertex(lo), b = vertex({hi.x, lo.y}), c = vertex(hi), d = vertex({lo.x, hi.y});
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
    return;
  }

  // Angles run counter-clockwise from the right; an origin matching none of the tests starts at
  // the bottom.
  float start = -90;  // bottom
  if (origin == kOriginRight) start = 0;
  if (origin == kOriginTop) start = 90;
  if (origin == kOriginLeft) start = 180;
  const float sweep = amount * 360.0f;
  const float dir = clockwise ? -1.0f : 1.0f;

  // The outline from the start edge point through every corner passed to the end point.
  std::vector<Vector2> outline;
  outline.push_back(SquareEdgePoint(start));
  // Corners sit at 45 + 90k degrees; walk them in the sweep direction.
  const float firstCorner = clockwise ? std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f
                                      : std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f;
  // Clockwise from the top (90) the corners are 45, -45, -135, -225, which lie 45, 135, 225 and
  // 315 degrees along. A quarter fill sweeps 90, so only the first is added, between the edge
  // points at 90 and 0.
  for (int k = 0; k < 5; ++k) {
    const float corner = firstCorner + dir * 90.0f * static_cast<float>(k);
    const float along = (corner - start) * dir;
    if (along <= 0.0f) continue;
    if (along >= sweep) break;
    outline.push_back(SquareEdgePoint(corner));
  }
  outline.push_back(SquareEdgePoint(start + dir * sweep));

  auto toUnit = [](const Vector2& square) { return (square + Vector2(1, 1)) * 0.5f; };
  const uint32_t centre = vertex({0.5f, 0.5f});
  uint32_t prev = vertex(toUnit(outline[0]));
  for (size_t i = 1; i < outline.size(); ++i) {
    const uint32_t next = vertex(toUnit(outline[i]));
    // Swapping the last two vertices keeps the triangles counter-clockwise in either sweep
    // direction.
    if (clockwise) {
      mesh.AddTriangle(centre, next, prev);
    } else {
      mesh.AddTriangle(centre, prev, next);
    }
    prev = next;
  }
}

void AppendSliced(UiMesh& mesh, const UiRect& rect, const UvRect& uv, const Vector4& border,
                  const Vector4& uvBorder, const Color& color, bool fillCenter) {
  Vector4 b = border;
  // Borders wider than the rectangle shrink together so the corners still meet.
  const float sx = b.x + b.z > rect.width && b.x + b.z > 0 ? rect.width / (b.x + b.z) : 1.0f;
  // With a height of 30 and borders of 20 and 20 the factor is 0.75, so each becomes 15 and the
  // middle row vanishes.
  const float sy = b.y + b.w > rect.height && b.y + b.w > 0 ? rect.height / (b.y + b.w) : 1.0f;
  b.x *= sx;
  b.z *= sx;
  b.y *= sy;
  b.w *= sy;
  const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
  // Texture borders are not shrunk with the drawn ones, so a squeezed corner still shows its whole
  // art.
  const float us[4] = {uv.x, uv.x + uvBorder.x, uv.z - uvBorder.z, uv.z};
  const float vs[4] = {uv.y, uv.y + uvBorder.y, uv.w - uvBorder.w, uv.w};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      // Drops empty cells, such as those of a zero border or a middle closed by shrinking.
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      mesh.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                   {us[col + 1], vs[row + 1]}, color);
    }
  }
}

UiRect FitAspect(const UiRect& rect, float aspect) {
  // A ratio or rectangle that is not positive cannot be fitted and comes back unchanged.
  if (!(aspect > 0) || rect.height <= 0 || rect.width <= 0) return rect;
  UiRect r = rect;
  // A 200 by 100 rectangle with aspect 1 becomes 100 wide and moves 50 right; 100 by 100 with
  // aspect 2 becomes 50 high and moves 25 up.
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    r.x = rect.x + (rect.width - r.width) * 0.5f;
  } else {
    r.height = rect.width / aspect;
    r.y = rect.y + (rect.height - r.height) * 0.5f;
  }
  return r;
}

}  // namespace engine
