// What a frame draws, worked out without any graphics API: the cameras in drawing order, each
// camera's viewport, matrices, frustum and lighting, the surfaces it sees (culled, split into opaque
// and blended, in submission order) and the sun's shadow fit. A backend (GlRenderer) only submits
// what this hands it, so everything here runs, and is tested, headless.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class Renderer;
class RenderWorld;
struct RenderSettings;

// Variants of the surface program a draw needs.
enum SurfaceFlags : uint32_t {
  kSurfaceTextured = 1,
  kSurfaceShadows = 2,
  kSurfaceUnlit = 4,
  kSurfaceSkinned = 8,  // posed on the GPU from the renderer's bone palette
};

// Skinned renderers with up to this many bones are posed in the vertex shader; ones with more are
// posed on the CPU (SkinnedMeshRenderer::PosedMesh) and drawn as plain meshes.
constexpr int kMaxGpuBones = 64;

// The mesh a pass draws for a renderer whose surface is not posed on the GPU: the CPU-posed mesh
// for skinned renderers (shadow maps, outlines, big skeletons), else its source mesh.
const Mesh* PosedOrSourceMesh(const Renderer& renderer);

// Six planes (left, right, bottom, top, near, far) with normals pointing inwards.
using FrustumPlanes = std::array<Vector4, 6>;
FrustumPlanes FrustumPlanesOf(const Matrix4& viewProj);
// False only when the box is wholly outside one plane.
bool BoxVisible(const FrustumPlanes& planes, const Bounds& box);

// The material a renderer without one draws with.
const Material& DefaultMaterial();

// One surface to draw. The pointers live as long as the renderer does: a frame's items are used
// within the frame that built them.
struct DrawItem {
  const Renderer* renderer;
  const Mesh* mesh;
  const Material* material;
  const Matrix4* model;
  uint32_t flags;   // SurfaceFlags
  float distance;   // camera to bounds centre
};

struct PixelRect {
  int x = 0, y = 0, width = 1, height = 1;
};

// Lighting shared by every surface of a camera pass. Light colours are linear (the scene's display
// colours converted, then times intensity); the fog colour stays a display colour.
struct PassLighting {
  static constexpr int kMaxPoints = 4;
  Vector3 sunDir{0, 1, 0};  // towards the sun
  Vector3 sunColor{0};
  Vector3 ambientSky{0};
  Vector3 ambientGround{0};
  int pointCount = 0;
  Vector4 pointPos[kMaxPoints]{};  // xyz position, w range
  Vector3 pointColor[kMaxPoints]{};
  Vector3 fog{0};  // start, 1 / (end - start), on
  Vector3 fogColor{0};
};

// Everything one camera draws this frame.
struct CameraPass {
  const Camera* camera = nullptr;
  PixelRect viewport;
  Matrix4 view{1.0f};
  Matrix4 projection{1.0f};
  Matrix4 viewProj{1.0f};
  Vector3 cameraPos{0};
  Vector3 cameraRight{1, 0, 0};
  Vector3 cameraUp{0, 1, 0};
  FrustumPlanes planes{};
  uint32_t cullingMask = 0xffffffffu;
  PassLighting lighting;
  // Lowest viewport height (0..1) from which a sky gradient can show; 1 when none can.
  float skyFrom = 1.0f;
  // Opaque: by program, then near to far, then material. Blended: by render queue, then far to near.
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> blended;
  int culled = 0;      // out of the frustum
  int roomCulled = 0;  // on the other side of a room's walls, seen through none of its openings
  // Set by the caller before BuildPass: rectangles of the target's pixels that opaque screen UI
  // will hide. What projects wholly inside one of them is left out.
  std::vector<PixelRect> hidden;
  int hiddenCulled = 0;  // wholly under opaque UI
};

// What a camera can see past a room's walls this frame: the room's box, whether the camera is in
// it, and each opening with the part of the screen it covers.
struct RoomView {
  struct Opening {
    Bounds box;
    Vector4 screen{-1, -1, 1, 1};  // min x, min y, max x, max y in normalised device coordinates
    bool onScreen = true;
  };
  Bounds box;
  bool cameraInside = false;
  std::vector<Opening> openings;
};

// The sun's shadow map for one frame, fitted around the casters near a focus camera.
struct ShadowPlan {
  bool on = false;
  bool soft = false;
  Matrix4 lightViewProj{1.0f};
  Matrix4 shadowMatrix{1.0f};  // world to shadow-map texture space
  float strength = 0.6f;
  std::vector<const Renderer*> casters;  // inside the light's box, in registry order
};

struct UiDrawList;
struct UiDrawCommand;

// Where the screen-space UI hides everything drawn before it: an untextured, fully opaque quad over
// the whole screen (a fade at black, a solid menu background). Nothing under it can show, so the
// screen's cameras and the UI before it need not be drawn at all.
struct ScreenCover {
  bool found = false;
  size_t list = 0;          // in the lists as handed over (their drawing order)
  uint32_t firstIndex = 0;  // in that list: drawing starts at the cover's first triangle
};

// A see-through veil over the whole screen: an untextured quad of one colour, part-way
// transparent (a pause dimmer, a fade on its way). Blending it over what lies under it is the same
// sum as mixing its colour into each of those surfaces as they are drawn, which costs nothing per
// pixel; so the renderer leaves the quad out and mixes it in instead.
struct ScreenVeil {
  bool found = false;
  size_t list = 0;          // in the lists as handed over (their drawing order)
  uint32_t firstIndex = 0;  // in that list: the veil's two triangles, six indices from here
  Color color{0, 0, 0, 0};  // display colour, alpha in (0, 1)
};

class FrameBuilder {
 public:
  // Casters further than this from the focus camera are left out of the shadow map.
  static constexpr float kShadowReach = 40.0f;

  // Enabled cameras of the current world by increasing depth (ties keep creation order).
  static std::vector<Camera*> CamerasInOrder();
  // The camera the shadow map is fitted around: the main camera, else the first camera that draws
  // to the screen, else the first camera; null without cameras.
  static const Camera* ShadowFocus(const std::vector<Camera*>& cameras);
  // Whether the sun casts, and where. Off without a casting sun or without casters near the focus.
  static ShadowPlan PlanShadows(const RenderWorld& scene, const Camera* focus);

  // The viewport of `camera` in a target of `fullWidth` x `fullHeight` pixels.
  static PixelRect Viewport(const Camera& camera, int fullWidth, int fullHeight);
  // The lowest viewport height at which a perspective camera can see above the horizon; 0 when it
  // cannot tell (a camera rolled over or looking straight up or down).
  static float SkyStart(const Camera& camera, float aspect);
  // The sun, ambient, fog and the point lights nearest `cameraPos`.
  static PassLighting Lighting(const RenderWorld& scene, const RenderSettings& settings, const Vector3& cameraPos);
  // A display (sRGB) colour in linear light, as the surface programs light with it.
  static Vector3 Linear(const Color& c);

  // Each enabled room as the pass's camera (at `cameraPos`, through `viewProj`) sees it.
  static std::vector<RoomView> ViewRooms(const RenderWorld& scene, const Vector3& cameraPos, const Matrix4& viewProj);
  // False when `box` lies wholly on the other side of a room's walls from the camera and none of the
  // room's openings can show any of it. Conservative: true whenever it cannot tell.
  static bool SeenPastRooms(const std::vector<RoomView>& rooms, const Bounds& box, const Vector3& cameraPos,
                            const Matrix4& viewProj);

  // Fills `pass` for `camera` drawing into a target of `fullWidth` x `fullHeight` pixels (all but
  // `pass.hidden`, which it reads).
  // `fitToTarget`: the camera's own maths sizes itself by the screen; a screen camera drawn into a
  // surface of another size (a test's framebuffer) is given the aspect of that surface instead.
  static void BuildPass(const Camera& camera, const RenderWorld& scene, const RenderSettings& settings,
                        int fullWidth, int fullHeight, bool fitToTarget, bool shadowsOn, CameraPass& pass);

  // The last cover in screen-space `lists` (in drawing order, canvas pixels from the bottom left)
  // over a `width` x `height` screen. Only a pair of triangles that tiles a rectangle over the
  // whole screen counts, untextured, unclipped (or clipped outside the screen) and at full alpha
  // on every corner; anything less (a dimmer, a fade on its way, a sprite) is not a cover.
  static ScreenCover FindScreenCover(const std::vector<const UiDrawList*>& lists, int width, int height);
  // The last veil in `lists` that lies over `cover` (when one was found): the same pair of
  // triangles as a cover, but all six corners of one colour with alpha above 0 and below 1.
  static ScreenVeil FindScreenVeil(const std::vector<const UiDrawList*>& lists, int width, int height,
                                   const ScreenCover& cover);

  // Answers whether the texels a UI command's quad shows (its texture, between two corners of
  // texture coordinates) are all opaque.
  using SolidTexels = bool (*)(void* context, const UiDrawCommand& command, Vector2 uvMin, Vector2 uvMax);
  // A rectangle of the screen that opaque screen-space UI paints over: canvas pixels (min x, min y,
  // max x, max y) and where its two triangles are drawn (the list's place in the drawing order, the
  // first of their indices).
  struct OpaqueUiRect {
    Vector4 box;
    size_t list = 0;
    uint32_t index = 0;
  };
  // Each pair of triangles in `lists` that tiles an axis-aligned rectangle at least
  // `kMinHiddenSide` screen pixels on each side, at full alpha on every corner and untextured or
  // over solid texels, as that rectangle within its clip; in drawing order, and the
  // `kMaxHiddenRects` largest when there are more.
  static constexpr int kMinHiddenSide = 48;
  static constexpr size_t kMaxHiddenRects = 16;
  static std::vector<OpaqueUiRect> OpaqueUiRects(const std::vector<const UiDrawList*>& lists, SolidTexels solid,
                                                 void* context);
  // The pixels of a picture drawn at `scale` times the screen's size and stretched over it (1: the
  // screen itself) that `opaque` will hide, less `kHiddenMargin` pixels on each side so that the
  // stretch, which reads a picture pixel's neighbours, never brings one of them out from under the
  // UI.
  static constexpr int kHiddenMargin = 2;
  static std::vector<PixelRect> HiddenPictureRects(const std::vector<OpaqueUiRect>& opaque, float scale,
                                                   int pictureWidth, int pictureHeight);
  // Whether a UI triangle with screen box `box` (as above), drawn at `list`, `index`, lies wholly
  // under one of `opaque` drawn after it.
  static bool HiddenByLaterUi(const std::vector<OpaqueUiRect>& opaque, const Vector4& box, size_t list,
                              uint32_t index);
};

}  // namespace engine
