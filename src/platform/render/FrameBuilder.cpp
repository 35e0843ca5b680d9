// Culling, light choice, shadow fit and draw order for a frame, with no graphics API in sight.
#include "platform/render/FrameBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CullingRoom.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiDrawList.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Decides on the CPU what a frame has to draw. PlanShadows fits a box along the sun's direction
// and picks the casters in it; BuildPass fills in a camera's matrices and lighting, then puts each
// renderer through layer, frustum, room and hidden-rectangle tests and sorts the survivors into
// opaque and blended lists. The UI functions look for triangle pairs that cover the screen or a
// part of it. BuildPass reads pass.hidden without clearing it, so that must be set beforehand.
// Draw items point at renderers, materials and matrices, which must outlive their use.
Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The screen rectangle (normalised device coordinates) around a box; the whole screen when any
// corner lies at or behind the camera's plane, where projecting says nothing useful.
Vector4 ScreenRect(const Matrix4& viewProj, const Vector3& lo, const Vector3& hi) {
  // Starts inside out, so the first corner sets both ends.
  Vector2 a(1e30f), b(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vector4 p = viewProj * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1);
    if (p.w <= 1e-4f) return {-1, -1, 1, 1};
    const Vector2 ndc(p.x / p.w, p.y / p.w);
    a = glm::min(a, ndc);
    b = glm::max(b, ndc);
  }
  // A box off the screen comes out inverted: x from 2 to 3 clamps to min 2, max 1. ViewRooms
  // relies on this to tell which openings are on screen.
  return {std::max(a.x, -1.0f), std::max(a.y, -1.0f), std::min(b.x, 1.0f), std::min(b.y, 1.0f)};
}

bool RectsMeet(const Vector4& a, const Vector4& b) {
  // Touching edges count as meeting, which errs towards drawing.
  return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

// Whether rectangle `inner` lies wholly inside `outer` (both min x, min y, max x, max y).
bool RectHolds(const Vector4& outer, const Vector4& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.z <= outer.z && inner.w <= outer.w;
}

bool Inside(const Bounds& outer, const Vector3& p) {
  const Vector3 lo = outer.Min(), hi = outer.Max();
  return p.x > lo.x && p.y > lo.y && p.z > lo.z && p.x < hi.x && p.y < hi.y && p.z < hi.z;
}

const Material& MaterialOf(const Renderer& r) {
  return r.sharedMaterial ? *r.sharedMaterial : DefaultMaterial();
}

}  // namespace

FrustumPlanes FrustumPlanesOf(const Matrix4& m) {
  // glm indexes by column first, so these gather the matrix's rows.
  const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is in view when -w <= x <= w, and likewise for y and z; row 3 plus or minus another
  // row gives each of those as a plane that is positive inside. The planes are not normalised,
  // which is enough for BoxVisible, since it only looks at signs.
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool BoxVisible(const FrustumPlanes& planes, const Bounds& b) {
  for (const Vector4& p : planes) {
    const Vector3 n(p);
    const float reach = glm::dot(glm::abs(n), b.extents);
    // Reach is how far the box extends along the normal, so a box goes only when its foremost
    // corner is behind the plane. With n = (1, 0, 0), p.w = 5 and centre x = -7, extents of 1 give
    // -1 and it is dropped; extents of 3 give 1 and it stays. A box just past a frustum corner can
    // still pass.
    if (glm::dot(n, b.center) + p.w + reach < 0) return false;
  }
  return true;
}

const Material& DefaultMaterial() {
  // One material built on first use and shared by every renderer that has none.
  static Material m;
  return m;
}

std::vector<Camera*> FrameBuilder::CamerasInOrder() {
  std::vector<Camera*> cameras = Camera::AllCameras();
  // Stable, so cameras of equal depth keep the order AllCameras gave them.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

const Camera* FrameBuilder::ShadowFocus(const std::vector<Camera*>& cameras) {
  const Camera* focus = Camera::Main();
  for (const Camera* c : cameras) {
    // Without a main camera, the first one drawing to the screen is preferred to those drawing
    // into textures. With no cameras the result is null, and PlanShadows then centres on the
    // world's origin.
    if (!focus && !c->targetTexture) focus = c;
  }
  if (focus) return focus;
  return cameras.empty() ? nullptr : cameras.front();
}

ShadowPlan FrameBuilder::PlanShadows(const RenderWorld& scene, const Camera* focus) {
  ShadowPlan plan;
  const Light* sun = scene.Sun();
  if (!sun || sun->shadows == LightShadows::None || sun->intensity <= 0) return plan;
  const Vector3 dir = glm::normalize(sun->Direction());
  const Vector3 center = focus ? focus->GetTransform().Position() : Vector3(0);

  // Fit the light's box around the casters near the focus camera.
  Vector3 lo(1e30f), hi(-1e30f);
  bool any = false;
  for (const Renderer* r : scene.Renderers()) {
    // The caster loop further down repeats this filter; the two must agree, or the box would be
    // fitted to other objects than those drawn into it.
    if (!r->castShadows || !r->IsVisible() || MaterialOf(*r).Blends()) continue;
    const Bounds b = r->WorldBounds();
    // Compares spheres: the box's bounding sphere has to touch the reach around the focus.
    if (glm::length(b.center - center) > kShadowReach + glm::length(b.extents)) continue;
    lo = glm::min(lo, b.Min());
    hi = glm::max(hi, b.Max());
    any = true;
  }
  if (!any) return plan;
  // Cuts the box to the reach, so that one huge floor does not stretch it and spread the shadow
  // map thin.
  lo = glm::max(lo, center - Vector3(kShadowReach));
  hi = glm::min(hi, center + Vector3(kShadowReach));
  const Vector3 mid = (lo + hi) * 0.5f;
  // Half the diagonal is a sphere around the box, which fits whatever way the light points: sides
  // of 6, 0 and 8 give a radius of 5. The floor of 0.5 keeps the projection from collapsing on
  // tiny scenes.
  const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
  // The eye stands two radii back and the far plane is at four, so the sphere fills depths from
  // one to three radii, with room in front of it for casters between it and the sun.
  const Vector3 eye = mid - dir * (radius * 2);
  // Under a nearly vertical sun, up would be parallel to the view direction and define no
  // rotation, so forward takes its place.
  const Matrix4 view = glm::inverse(math::TRS(
      eye, math::LookRotation(dir, std::abs(dir.y) > 0.99f ? math::Forward() : math::Up()), Vector3(1)));
  const Matrix4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.01f, radius * 4);
  plan.on = true;
  plan.soft = sun->shadows == LightShadows::Soft;
  plan.lightViewProj = proj * view;
  // Maps -1..1 to 0..1, the range of texture coordinates and stored depth. The scale applies
  // first: -1 becomes -0.5, then 0.
  const Matrix4 bias =
      glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
  plan.shadowMatrix = bias * plan.lightViewProj;
  plan.strength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);

  const FrustumPlanes planes = FrustumPlanesOf(plan.lightViewProj);
  for (const Renderer* r : scene.Renderers()) {
    if (!r->castShadows || !r->IsVisible() || MaterialOf(*r).Blends()) continue;
    // Tested against the light's box, not the reach, so an object outside the reach is still drawn
    // if it lies in the box and could throw a shadow through it.
    if (BoxVisible(planes, r->WorldBounds())) plan.casters.push_back(r);
  }
  return plan;
}

PixelRect FrameBuilder::Viewport(const Camera& camera, int fullWidth, int fullHeight) {
  const Vector4 r = camera.rect;
  PixelRect v;
  v.x = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * fullWidth));
  v.y = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * fullHeight));
  // At least one pixel each way, because BuildPass divides by both sizes.
  v.width = std::max(1, static_cast<int>(std::lround(std::clamp(r.z, 0.0f, 1.0f) * fullWidth)));
  v.height = std::max(1, static_cast<int>(std::lround(std::clamp(r.w, 0.0f, 1.0f) * fullHeight)));
  return v;
}

// Finds the lowest height in the picture, from 0 at the bottom to 1 at the top, where the horizon
// can appear at the left or right edge. With a rolled camera the two edges differ, and the lower
// one counts.
float FrameBuilder::SkyStart(const Camera& camera, float aspect) {
  const Transform& t = camera.GetTransform();
  const Vector3 f = t.Forward(), r = t.Right(), u = t.Up();
  // Looking almost straight up or down, or rolled past sideways, the division by u.y would blow up
  // or flip, so the sky takes the whole height.
  if (u.y < 0.05f) return 0.0f;
  const float tanY = std::tan(camera.fieldOfView * math::kDeg2Rad * 0.5f);
  const float tanX = tanY * aspect;
  float lowest = 1.0f;
  for (float side : {-1.0f, 1.0f}) {
    // d.y = f.y + r.y * side * tanX + u.y * (2v - 1) * tanY crosses zero at v:
    const float v = 0.5f * (1.0f - (f.y + r.y * side * tanX) / (u.y * tanY));
    lowest = std::min(lowest, v);
  }
  // A few rows of margin: the gradient starts at the horizon colour, so the seam never shows.
  return std::clamp(lowest - 0.01f, 0.0f, 1.0f);
}

Vector3 FrameBuilder::Linear(const Color& c) {
  // The same curve the shaders use (a 2.2 power), so a colour lit by white comes back unchanged.
  auto f = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
  return {f(c.r), f(c.g), f(c.b)};
}

PassLighting FrameBuilder::Lighting(const RenderWorld& scene, const RenderSettings& settings,
                                    const Vector3& cameraPos) {
  PassLighting out;
  if (const Light* sun = scene.Sun()) {
    // Negated to point towards the sun; PlanShadows keeps the sign, as it needs the way the light
    // travels.
    out.sunDir = -glm::normalize(sun->Direction());
    out.sunColor = Linear(sun->color) * sun->intensity;
  }
  out.ambientSky = Linear(settings.ambientSky);
  out.ambientGround = Linear(settings.ambientGround);
  std::vector<std::pair<float, const Light*>> points;
  for (const Light* l : scene.Lights()) {
    if (l->type == LightType::Point && l->intensity > 0) {
      points.emplace_back(glm::length(l->GetTransform().Position() - cameraPos), l);
    }
  }
  // Nearest to the camera first, so the limited slots go to the lights most likely to matter and
  // the farther ones drop out.
  std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [d, l] : points) {
    if (out.pointCount == PassLighting::kMaxPoints) break;
    out.pointPos[out.pointCount] = Vector4(l->GetTransform().Position(), std::max(l->range, 0.01f));
    out.pointColor[out.pointCount] = Linear(l->color) * l->intensity;
    ++out.pointCount;
  }
  if (settings.fog) {
    // The second value is one over the fog's length: from 10 to 60 it is 0.02. The floor caps it
    // at 100 when the end is not beyond the start.
    out.fog = {settings.fogStart, 1.0f / std::max(settings.fogEnd - settings.fogStart, 0.01f), 1.0f};
  }
  out.fogColor = Rgb(settings.fogColor);
  return out;
}

std::vector<RoomView> FrameBuilder::ViewRooms(const RenderWorld& scene, const Vector3& cameraPos,
                                              const Matrix4& viewProj) {
  std::vector<RoomView> out;
  for (const CullingRoom* room : scene.Rooms()) {
    RoomView& view = out.emplace_back();
    view.box = room->WorldBox();
    view.cameraInside = Inside(view.box, cameraPos);
    for (const RoomOpening& o : room->openings) {
      RoomView::Opening& opening = view.openings.emplace_back();
      opening.box = room->WorldOpening(o);
      opening.screen = ScreenRect(viewProj, opening.box.Min(), opening.box.Max());
      opening.onScreen = opening.screen.x <= opening.screen.z && opening.screen.y <= opening.screen.w;
    }
  }
  return out;
}

// A box must get past every room in turn. A room can hide it only when the walls separate it from
// the camera, and then one opening that may show it is enough. Openings of different rooms are not
// combined, so something behind two doorways may be kept although the two do not line up.
bool FrameBuilder::SeenPastRooms(const std::vector<RoomView>& rooms, const Bounds& box, const Vector3& cameraPos,
                                 const Matrix4& viewProj) {
  const Vector3 lo = box.Min(), hi = box.Max();
  for (const RoomView& room : rooms) {
    const Vector3 rlo = room.box.Min(), rhi = room.box.Max();
    // A box that touches a wall's plane without crossing it still counts as wholly on its side.
    const bool inside = lo.x >= rlo.x && lo.y >= rlo.y && lo.z >= rlo.z && hi.x <= rhi.x && hi.y <= rhi.y &&
                        hi.z <= rhi.z;
    const bool outside = hi.x <= rlo.x || hi.y <= rlo.y || hi.z <= rlo.z || lo.x >= rhi.x || lo.y >= rhi.y ||
                         lo.z >= rhi.z;
    // Across the walls, or on the camera's side of them: the walls hide nothing of it.
    if (!inside && !outside) continue;
    if (inside == room.cameraInside) continue;
    // A point seen through an opening lies on the line of sight past where it enters the opening:
    // only the part of the box beyond the opening's near face, from the camera, can show in it.
    bool seen = false;
    for (const RoomView::Opening& o : room.openings) {
      if (!o.onScreen) continue;
      const Vector3 olo = o.box.Min(), ohi = o.box.Max();
      const Vector3 e = o.box.extents;
      // The thinnest side is taken as the wall's thickness, which is why openings should be as
      // thin as their wall; ties go to x, then y.
      const int axis = e.x <= e.y && e.x <= e.z ? 0 : (e.y <= e.z ? 1 : 2);  // across the wall
      Vector3 plo = lo, phi = hi;
      // With the camera at z 0 and the opening from z 5 to 5.2, a box from 4 to 8 is cut to 5 to
      // 8. Uncut, a box reaching behind the camera would project as the whole screen and pass
      // every time. A camera level with the opening's own thickness cuts nothing.
      if (cameraPos[axis] < olo[axis]) {
        plo[axis] = std::max(plo[axis], olo[axis]);
      } else if (cameraPos[axis] > ohi[axis]) {
        phi[axis] = std::min(phi[axis], ohi[axis]);
      }
      // The box ends before the opening begins, so none of it can show there.
      if (plo[axis] > phi[axis]) continue;
      // Both are rectangles around the true shapes, so this may keep a box that is just out of
      // sight.
      if (RectsMeet(ScreenRect(viewProj, plo, phi), o.screen)) {
        seen = true;
        break;
      }
    }
    if (!seen) return false;
  }
  return true;
}

void FrameBuilder::BuildPass(const Camera& camera, const RenderWorld& scene, const RenderSettings& settings,
                             int fullWidth, int fullHeight, bool fitToTarget, bool shadowsOn, CameraPass& pass) {
  pass.camera = &camera;
  pass.viewport = Viewport(camera, fullWidth, fullHeight);
  const float aspect = static_cast<float>(pass.viewport.width) / static_cast<float>(pass.viewport.height);
  pass.view = camera.ViewMatrix();
  // When fitting, the aspect comes from the viewport computed here; otherwise it comes from the
  // camera's own target.
  pass.projection = fitToTarget ? camera.ProjectionMatrix(aspect) : camera.ProjectionMatrix();
  pass.viewProj = pass.projection * pass.view;
  const Transform& ct = camera.GetTransform();
  pass.cameraPos = ct.Position();
  pass.cameraRight = ct.Right();
  pass.cameraUp = ct.Up();
  pass.planes = FrustumPlanesOf(pass.viewProj);
  pass.cullingMask = camera.cullingMask;
  pass.lighting = Lighting(scene, settings, pass.cameraPos);
  // Orthographic view rays are parallel and have no horizon within the picture.
  pass.skyFrom = camera.orthographic ? 0.0f : SkyStart(camera, aspect);

  pass.opaque.clear();
  pass.blended.clear();
  pass.culled = 0;
  pass.roomCulled = 0;
  pass.hiddenCulled = 0;
  const std::vector<RoomView> rooms = ViewRooms(scene, pass.cameraPos, pass.viewProj);
  // The hidden rectangles in the viewport's normalised device coordinates.
  std::vector<Vector4> hidden;
  for (const PixelRect& h : pass.hidden) {
    const PixelRect& v = pass.viewport;
    // Hidden rectangles must be in the same pixels as the viewport: in one 100 wide starting at 0,
    // pixel 25 becomes -0.5.
    const auto ndc = [](int at, int from, int size) {
      return static_cast<float>(at - from) / static_cast<float>(size) * 2.0f - 1.0f;
    };
    const Vector4 r(ndc(h.x, v.x, v.width), ndc(h.y, v.y, v.height), ndc(h.x + h.width, v.x, v.width),
                    ndc(h.y + h.height, v.y, v.height));
    if (r.x < r.z && r.y < r.w) hidden.push_back(r);
  }
  for (const Renderer* r : scene.Renderers()) {
    if (!r->IsVisible()) continue;
    // Layer n is bit n of the mask, so layers must stay within 0 to 31.
    if (!(pass.cullingMask & (1u << r->GetGameObject().Layer()))) continue;
    const Bounds b = r->WorldBounds();
    // The tests run from cheap to costly, and a renderer is counted under the first one that drops
    // it. Those switched off or masked out are not counted.
    if (!BoxVisible(pass.planes, b)) {
      ++pass.culled;
      continue;
    }
    if (!rooms.empty() && !SeenPastRooms(rooms, b, pass.cameraPos, pass.viewProj)) {
      ++pass.roomCulled;
      continue;
    }
    if (!hidden.empty()) {
      const Vector4 s = ScreenRect(pass.viewProj, b.Min(), b.Max());
      // One rectangle alone must hold the object; two side by side do not add up. The object's
      // rectangle is already clamped to the screen, so only its on-screen part needs covering, and
      // one reaching behind the camera counts as filling the screen.
      if (std::any_of(hidden.begin(), hidden.end(), [&](const Vector4& h) { return RectHolds(h, s); })) {
        ++pass.hiddenCulled;
        continue;
      }
    }
    const Material& m = MaterialOf(*r);
    uint32_t flags = 0;
    if (m.MainTexture()) flags |= kSurfaceTextured;
    if (m.Unlit()) {
      flags |= kSurfaceUnlit;
    } else if (shadowsOn) {
      flags |= kSurfaceShadows;
    }
    const Mesh* mesh = r->SourceMesh();
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r); skinned && skinned->IsSkinned()) {
      // Skinned on the GPU when the bones fit its limit. Otherwise the posed mesh is drawn like a
      // plain one, without the skinned flag.
      if (skinned->SkinningPalette().size() <= static_cast<size_t>(kMaxGpuBones)) {
        flags |= kSurfaceSkinned;
      } else {
        mesh = skinned->PosedMesh();
      }
    }
    const DrawItem item{r, mesh, &m, &r->GetTransform().LocalToWorldMatrix(),
                        flags, glm::length(b.center - pass.cameraPos)};
    (m.Blends() ? pass.blended : pass.opaque).push_back(item);
  }
  // Near to far within each program: on a software rasteriser (and on tiled phone GPUs) hidden
  // pixels rejected by depth cost far more than the few uniform changes between materials.
  std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    // The flags stand for the program, so items sharing one stay together; the material only
    // settles equal distances.
    if (a.flags != b.flags) return a.flags < b.flags;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.material < b.material;
  });
  std::stable_sort(pass.blended.begin(), pass.blended.end(), [](const DrawItem& a, const DrawItem& b) {
    // The queue comes first, then far to near, as blending needs what lies behind to be drawn
    // already. Stable, so ties keep the scene's order.
    if (a.material->renderQueue != b.material->renderQueue)
      return a.material->renderQueue < b.material->renderQueue;
    return a.distance > b.distance;
  });
}

namespace {

// One past the last index of `cmd`'s whole triangles within a list of `indexCount` indices (the
// command starts inside the list).
uint32_t CommandEnd(const UiDrawCommand& cmd, size_t indexCount) {
  // The count is clamped to the list before rounding down to whole triangles: first index 6 with
  // 10 indices in a long list ends at 6 + 9 = 15.
  return cmd.firstIndex +
         std::min<uint32_t>(cmd.indexCount, static_cast<uint32_t>(indexCount - cmd.firstIndex)) / 3 * 3;
}

// Whether triangles `a` and `b` (three indices each, all within the list's vertices) tile the
// axis-aligned rectangle from `lo` to `hi`, the box around their corners.
bool TilesRectangle(const UiDrawList& list, const uint32_t* a, const uint32_t* b, Vector2 lo, Vector2 hi) {
  // Corners numbered by bit 0 (right) and bit 1 (top); each triangle uses three distinct corners
  // and leaves out one, and the two leave out opposite corners: then they meet on one diagonal and
  // their union is the rectangle.
  int missing[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    int used = 0;
    for (int k = 0; k < 3; ++k) {
      const Vector2 p = list.vertices[(i ? b : a)[k]].position;
      const bool left = p.x == lo.x, right = p.x == hi.x, bottom = p.y == lo.y, top = p.y == hi.y;
      // Exact comparison works because lo and hi were taken from these same positions.
      if (!(left || right) || !(bottom || top)) return false;
      used |= 1 << ((right ? 1 : 0) | (top ? 2 : 0));
    }
    // A repeated corner leaves fewer than three bits. A box without width or height fails here
    // too, since its two sides fall on the same bits.
    if (std::popcount(static_cast<unsigned>(used)) != 3) return false;
    missing[i] = std::countr_zero(static_cast<unsigned>(~used & 0xf));
  }
  // Corners 0, 1, 3 leave out 2 and corners 0, 3, 2 leave out 1; 2 ^ 1 = 3, so they are opposite.
  // Leaving out 0 and 1 gives 1: the triangles overlap.
  return (missing[0] ^ missing[1]) == 3;
}

// Whether triangles `a` and `b` (three indices each) tile a rectangle holding the whole screen:
// with fully opaque colour for a cover, with one part-way transparent colour on all six corners
// for a veil.
enum class Over { kCover, kVeil };
bool OverScreen(Over kind, const UiDrawList& list, const uint32_t* a, const uint32_t* b, float width, float height) {
  const size_t count = list.vertices.size();
  Vector2 lo(1e30f), hi(-1e30f);
  for (const uint32_t* t : {a, b}) {
    for (int k = 0; k < 3; ++k) {
      if (t[k] >= count) return false;
      const UiVertex& v = list.vertices[t[k]];
      // Written as a negated test so that a NaN alpha fails as well.
      if (kind == Over::kCover && !(v.color.a >= 1.0f)) return false;
      if (kind == Over::kVeil && (!(v.color.a > 0.0f && v.color.a < 1.0f) || !(v.color == list.vertices[a[0]].color)))
        return false;
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  }
  if (lo.x > 0 || lo.y > 0 || hi.x < width || hi.y < height) return false;
  return TilesRectangle(list, a, b, lo, hi);
}

// The last pair of triangles of `kind` in `lists`, searched from the end: {list, first index}.
std::optional<std::pair<size_t, uint32_t>> FindOverScreen(Over kind, const std::vector<const UiDrawList*>& lists,
                                                          int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  for (size_t l = lists.size(); l-- > 0;) {
    const UiDrawList* list = lists[l];
    if (!list || list->worldSpace) continue;
    const size_t indexCount = list->indices.size();
    for (size_t c = list->commands.size(); c-- > 0;) {
      const UiDrawCommand& cmd = list->commands[c];
      // A texture may bring its own transparency, which vertex colours cannot tell.
      if (cmd.texture) continue;
      // A negative clip width means no clipping; otherwise the clip must hold the whole screen, or
      // it would trim the pair.
      if (cmd.clipRect.z >= 0 && (cmd.clipRect.x > 0 || cmd.clipRect.y > 0 || cmd.clipRect.x + cmd.clipRect.z < w ||
                                  cmd.clipRect.y + cmd.clipRect.w < h))
        continue;
      if (cmd.firstIndex >= indexCount) continue;
      const uint32_t end = CommandEnd(cmd, indexCount);
      // Pairs of neighbouring triangles, the last first.
      for (uint32_t i = end; i >= cmd.firstIndex + 6; i -= 3) {
        const uint32_t* a = &list->indices[i - 6];
        if (OverScreen(kind, *list, a, a + 3, w, h)) return std::make_pair(l, i - 6);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

ScreenCover FrameBuilder::FindScreenCover(const std::vector<const UiDrawList*>& lists, int width, int height) {
  const auto at = FindOverScreen(Over::kCover, lists, width, height);
  return at ? ScreenCover{true, at->first, at->second} : ScreenCover{};
}

ScreenVeil FrameBuilder::FindScreenVeil(const std::vector<const UiDrawList*>& lists, int width, int height,
                                        const ScreenCover& cover) {
  const auto at = FindOverScreen(Over::kVeil, lists, width, height);
  if (!at) return {};
  // Under the cover it hides nothing that is drawn.
  if (cover.found && *at < std::make_pair(cover.list, cover.firstIndex)) return {};
  const UiDrawList& list = *lists[at->first];
  // One corner's colour speaks for the veil, as the search required all six to match.
  return {true, at->first, at->second, list.vertices[list.indices[at->second]].color};
}

std::vector<FrameBuilder::OpaqueUiRect> FrameBuilder::OpaqueUiRects(const std::vector<const UiDrawList*>& lists,
                                                                    SolidTexels solid, void* context) {
  std::vector<OpaqueUiRect> out;
  const float side = static_cast<float>(kMinHiddenSide);
  for (size_t at = 0; at < lists.size(); ++at) {
    const UiDrawList* list = lists[at];
    if (!list || list->worldSpace) continue;
    const size_t indexCount = list->indices.size();
    const size_t vertexCount = list->vertices.size();
    for (const UiDrawCommand& cmd : list->commands) {
      if (cmd.firstIndex >= indexCount) continue;
      const uint32_t end = CommandEnd(cmd, indexCount);
      for (uint32_t i = cmd.firstIndex; i + 6 <= end; i += 3) {
        const uint32_t* a = &list->indices[i];
        Vector2 lo(1e30f), hi(-1e30f), uvLo(1e30f), uvHi(-1e30f);
        bool opaque = true;
        for (int k = 0; k < 6 && opaque; ++k) {
          if (a[k] >= vertexCount) {
            opaque = false;
            break;
          }
          const UiVertex& v = list->vertices[a[k]];
          opaque = v.color.a >= 1.0f;
          lo = glm::min(lo, v.position);
          hi = glm::max(hi, v.position);
          uvLo = glm::min(uvLo, v.uv);
          uvHi = glm::max(uvHi, v.uv);
        }
        // The size is checked before clipping, so a clipped rectangle can end up smaller than the
        // minimum.
        if (!opaque || hi.x - lo.x < side || hi.y - lo.y < side || !TilesRectangle(*list, a, a + 3, lo, hi)) continue;
        // A textured pair counts only if the callback finds the texels in its uv box solid;
        // without a callback, textured pairs are skipped.
        if (cmd.texture && !(solid && solid(context, cmd, uvLo, uvHi))) continue;
        if (cmd.clipRect.z >= 0) {
          // Clipping waits until now because TilesRectangle needs lo and hi to match the corners
          // exactly.
          lo = glm::max(lo, Vector2(cmd.clipRect.x, cmd.clipRect.y));
          hi = glm::min(hi, Vector2(cmd.clipRect.x + cmd.clipRect.z, cmd.clipRect.y + cmd.clipRect.w));
        }
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        out.push_back({Vector4(lo, hi), at, i});
        // With the loop's own step this skips both triangles. A failed pair moves on by one, so
        // its second triangle can still start the next pair.
        i += 3;  // the pair's second triangle is done with it
      }
    }
  }
  // Keeps the largest when there are too many, since they hide the most, then restores drawing
  // order.
  if (out.size() > kMaxHiddenRects) {
    const auto area = [](const OpaqueUiRect& r) { return (r.box.z - r.box.x) * (r.box.w - r.box.y); };
    std::stable_sort(out.begin(), out.end(),
                     [&](const OpaqueUiRect& a, const OpaqueUiRect& b) { return area(a) > area(b); });
    out.resize(kMaxHiddenRects);
    std::sort(out.begin(), out.end(), [](const OpaqueUiRect& a, const OpaqueUiRect& b) {
      return a.list != b.list ? a.list < b.list : a.index < b.index;
    });
  }
  return out;
}

std::vector<PixelRect> FrameBuilder::HiddenPictureRects(const std::vector<OpaqueUiRect>& opaque, float scale,
                                                        int pictureWidth, int pictureHeight) {
  std::vector<PixelRect> out;
  for (const OpaqueUiRect& r : opaque) {
    // Rounds inwards on all sides, so a partly covered pixel is not called hidden: at scale 0.5,
    // edges at 11 and 101 become 6 and 50 before the margin narrows them further.
    const int x0 = std::max(0, static_cast<int>(std::ceil(r.box.x * scale)) + kHiddenMargin);
    const int y0 = std::max(0, static_cast<int>(std::ceil(r.box.y * scale)) + kHiddenMargin);
    const int x1 = std::min(pictureWidth, static_cast<int>(std::floor(r.box.z * scale)) - kHiddenMargin);
    const int y1 = std::min(pictureHeight, static_cast<int>(std::floor(r.box.w * scale)) - kHiddenMargin);
    if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return out;
}

bool FrameBuilder::HiddenByLaterUi(const std::vector<OpaqueUiRect>& opaque, const Vector4& box, size_t list,
                                   uint32_t index) {
  for (const OpaqueUiRect& r : opaque) {
    // Only what is drawn later can hide the box. The same index is skipped too, so a rectangle
    // does not hide itself.
    if (r.list < list || (r.list == list && r.index <= index)) continue;
    if (RectHolds(r.box, box)) return true;
  }
  return false;
}

// Gives the posed mesh for any skinned renderer, whereas BuildPass keeps the source mesh when the
// GPU does the skinning.
const Mesh* PosedOrSourceMesh(const Renderer& renderer) {
  if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) return skinned->PosedMesh();
  return renderer.SourceMesh();
}

}  // namespace engine
