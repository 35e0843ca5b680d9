// Lines drawn for one frame over the scene (collider outlines with --physics-debug, gizmos).
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
};

class DebugDraw {
 public:
  // Adds a line for the frame being built; the renderer draws and clears them after rendering.
  static void Line(const Vector3& from, const Vector3& to, const Color& color);
  static void WireBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size, const Color& color);
  static const std::vector<DebugLine>& Lines();
  static void Clear();
  // Whether anyone asked for debug lines this run (the renderer skips the pass otherwise).
  static bool Enabled();
  static void SetEnabled(bool on);
};

}  // namespace engine
