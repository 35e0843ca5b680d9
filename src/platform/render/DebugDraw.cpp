// Frame-lived debug lines.
#include "platform/render/DebugDraw.h"

namespace engine {
namespace {
// Collects debug lines in one list shared by the whole program, behind a switch that starts off.
// While it is off, Line and WireBox add nothing, but lines already held stay until Clear.
std::vector<DebugLine>& L() {
  static std::vector<DebugLine> lines;
  return lines;
}
bool& On() {
  static bool on = false;
  return on;
}
}  // namespace

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color) {
  if (On()) L().push_back({from, to, color});
}

void DebugDraw::WireBox(const Matrix4& m, const Vector3& c, const Vector3& size, const Color& color) {
  if (!On()) return;
  const Vector3 h = size * 0.5f;
  Vector3 p[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the positive side of x, y and z: corner 5 is +x, -y, +z.
    const Vector3 local = c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    p[i] = Vector3(m * Vector4(local, 1));
  }
  // Each edge joins corners differing in one bit: four along x, four along y, four along z.
  const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) Line(p[e[0]], p[e[1]], color);
}

const std::vector<DebugLine>& DebugDraw::Lines() { return L(); }
void DebugDraw::Clear() { L().clear(); }
bool DebugDraw::Enabled() { return On(); }
void DebugDraw::SetEnabled(bool on) { On() = on; }

}  // namespace engine
