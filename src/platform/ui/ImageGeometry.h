// The shapes images draw: partial fills (a bar growing from one edge, or a ring sweeping around
// the centre like a countdown), nine-slice frames that keep their corners, and aspect fitting.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum FillOrigin : int { kOriginBottom = 0, kOriginRight = 1, kOriginTop = 2, kOriginLeft = 3 };

// Texture coordinates of a rectangle: (uMin, vMin, uMax, vMax).
using UvRect = Vector4;

// Appends the filled part of `rect`. An amount of 0 (or less) adds nothing, 1 (or more) the whole
// rectangle. A radial fill is a fan from the centre, swept from the origin's edge midpoint
// clockwise or not; angles are measured as if the rectangle were square, so a quarter fill always
// covers one quarter of its area. Texture coordinates follow the positions linearly. Triangles
// are counter-clockwise.
void AppendFill(UiMesh& mesh, const UiRect& rect, const UvRect& uv, FillMethod method, int origin,
                bool clockwise, float amount, const Color& color);

// Appends a nine-slice frame: `border` (left, bottom, right, top) in rect units keeps its size
// (shrunk evenly when the rectangle is smaller than two borders); `uvBorder` is the same border in
// texture coordinates. Without `fillCenter` the middle is left open.
void AppendSliced(UiMesh& mesh, const UiRect& rect, const UvRect& uv, const Vector4& border,
                  const Vector4& uvBorder, const Color& color, bool fillCenter);

// The largest rectangle of aspect (width / height) that fits centred inside `rect`.
UiRect FitAspect(const UiRect& rect, float aspect);

}  // namespace engine
