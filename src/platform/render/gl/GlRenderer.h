// Internal to the renderer: draws a world with OpenGL 3.3 core: every enabled camera in depth order (into the screen or its
// render texture), each with sky or clear, the sun's shadow map, opaque surfaces batched by
// program, material and mesh, outlines, particles, transparent surfaces back to front, world-space
// UI and debug lines; then the screen-space UI lists. At a render scale below 1 the screen's cameras
// draw into a smaller target that is stretched over the screen before the UI; a screen veil is mixed
// into what lies under it. Needs a current GL context for its whole life.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/FrameBuilder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
class Camera;
class Mesh;
class Texture;
class RenderTexture;
class Material;
class Renderer;
struct UiDrawList;
}  // namespace engine

namespace engine::gl {

struct FrameStats {
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  int culled = 0;
  bool covered = false;  // an opaque screen cover hid the screen's cameras and the UI under it
  bool veiled = false;   // a see-through screen veil was mixed into what lies under it, not blended
  int sceneWidth = 0;    // the size the screen's cameras drew at (below the screen's at a render scale)
  int sceneHeight = 0;
  int hidden = 0;        // rectangles of the screen's cameras' picture under opaque UI
  int hiddenCulled = 0;  // renderers left out as wholly under them
  int uiHidden = 0;      // UI triangles left out as wholly under a later opaque piece of UI
  bool sceneStill = false;  // the world stood still: its smaller picture from the frame before was stretched
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Builds the programs and buffers. False with the reason when the driver refuses.
  bool Init(std::string& error);
  // Renders the current frame of `world` into `framebuffer` (0 for the window), `width` x `height`.
  void RenderFrame(World& world, uint32_t framebuffer, int width, int height);
  const FrameStats& LastStats() const { return stats_; }
  // Whether a screen veil is mixed into the surfaces under it (the default) or drawn as a quad.
  void SetVeilMixing(bool on) { mixVeils_ = on; }
  // Whether what opaque UI hides of the world is left undrawn (the default).
  void SetHiddenMasking(bool on) { maskHidden_ = on; }
  // On by default: at a render scale below 1, a screen camera's pass that draws exactly what it drew
  // the frame before is not drawn again (tests and the bench turn it off to compare).
  void SetStillSceneReuse(bool on) { reuseStill_ = on; }

 private:
  struct SurfaceProgram {
    uint32_t id = 0;
    int model = -1, viewProj = -1, normalMatrix = -1, color = -1, cameraPos = -1, fog = -1;
    int sunDir = -1, sunColor = -1, ambientSky = -1, ambientGround = -1;
    int pointLights = 0;  // the lights its source was built for
    int pointPos = -1, pointColor = -1;
    int shadowMatrix = -1, shadowMap = -1, shadowStrength = -1;
    int emission = -1, fogColor = -1, texture = -1, toneMap = -1;
    int bones = -1;  // skinned variants
    int veil = -1;
    uint64_t passStamp = 0;  // the camera pass whose shared uniforms it holds
  };
  // A camera pass as the frame builder made it, stamped so programs set its shared uniforms once.
  struct PassState : CameraPass {
    uint64_t stamp = 0;
    Vector4 veil{0};  // the screen's veil for screen cameras; none for cameras drawing into textures
  };
  struct SpriteProgram {
    uint32_t id = 0;
    int matrix = -1, texture = -1, clip = -1, veil = -1;
  };

  // The program for these flags and this many point lights, built on first use.
  SurfaceProgram* Surface(uint32_t flags, int pointLights);
  void UseSurface(SurfaceProgram& p, const PassState& pass);
  void EnsureMesh(const Mesh& mesh, bool dynamic);
  uint32_t EnsureTexture(Texture* texture);
  bool EnsureRenderTarget(RenderTexture& target);
  void RenderShadowMap();
  // `built`: the camera's pass, already built for this frame (otherwise it is built into `pass_`).
  void RenderCamera(Camera& camera, uint32_t mainFramebuffer, int mainWidth, int mainHeight,
                    PassState* built = nullptr);
  // Fills `pass` for `camera` drawing into a target of `fullWidth` x `fullHeight` (`mainWidth` x
  // `mainHeight` for a screen camera, which fits its aspect to it when that is not the screen's).
  void BuildCameraPass(Camera& camera, int fullWidth, int fullHeight, int mainWidth, int mainHeight, PassState& pass);
  // A print of all that `pass` draws; false when something it draws can change unseen by the print.
  bool ScenePrint(const PassState& pass, uint64_t& print) const;
  // The target the screen's cameras draw into at a render scale below 1, made or resized to
  // `width` x `height`; false when the driver refuses it (they then draw to the screen at full size).
  bool EnsureSceneTarget(int width, int height);
  // The colour-only framebuffer over `framebuffer`'s colour, or `framebuffer` itself when there is none.
  uint32_t OverlayFramebuffer(uint32_t framebuffer, int width, int height);
  void StretchScene(uint32_t framebuffer, int width, int height);
  void DrawSky(const Matrix4& viewProj, const Vector3& cameraPos);
  void DrawSurfaces(std::vector<DrawItem>& items, const PassState& pass, bool blended);
  void DrawOutlines(const PassState& pass);
  void DrawParticles(const PassState& pass);
  void DrawLines(const Matrix4& viewProj);
  SpriteProgram& UseSprite(bool textured, bool clip, const Matrix4& matrix);
  // What the texels under a uv box are: bit 1 set when every one is fully opaque, bit 2 when every
  // one is plain white (so the texture need not be read at all). Summed tables per texture version.
  int TexelsUnder(const std::shared_ptr<Texture>& texture, Vector2 uvMin, Vector2 uvMax);
  // Screen-space lists clip with the scissor inside `viewport` (x, y, w, h); world-space ones in the shader.
  // `fromIndex`: the list's triangles before it are left out (they lie under a screen cover).
  // `toIndex`: and those from it on.
  void DrawUiList(const UiDrawList& list, const Matrix4& matrix, const int* viewport, uint32_t fromIndex = 0,
                  uint32_t toIndex = UINT32_MAX);
  void StreamSprites(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount,
                     bool uiLayout);

  std::map<uint32_t, SurfaceProgram> surfaces_;  // by flags, and the point-light count above bit 16
  struct {
    uint32_t id = 0;
    int model = -1, viewProj = -1;
  } depth_;
  struct {
    uint32_t id = 0;
    int model = -1, viewProj = -1, normalMatrix = -1, viewport = -1, width = -1, color = -1, veil = -1;
  } outline_;
  // Indexed by textured (1) | clipped (2) | veiled (4) | black veil (8, textured and veiled only).
  SpriteProgram sprites_[16];
  struct {
    uint32_t id = 0;
    int inverseViewProj = -1, cameraPos = -1, top = -1, horizon = -1, ground = -1, veil = -1;
  } sky_;
  uint32_t stretch_ = 0;
  int stretchRects_ = -1;
  uint32_t sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  // The screen's colour with no depth behind it, for the stretch and the screen UI at a render
  // scale: the software rasteriser takes a faster path for a target with no depth. Rebuilt when
  // the screen's colour changes; 0 when it cannot be had (the window's own framebuffer).
  struct {
    uint32_t id = 0;
    uint32_t framebuffer = 0;  // the screen framebuffer it was made for
    int type = 0, name = 0, width = 0, height = 0;  // and that framebuffer's colour at the time
  } overlay_;
  float pixelScale_ = 1;  // screen pixels per pixel of the pass being drawn (outline widths)

  uint32_t streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
  uint32_t uiVao_ = 0;
  uint32_t emptyVao_ = 0;
  std::shared_ptr<Texture> white_;
  std::shared_ptr<Texture> dot_;

  uint32_t shadowTexture_ = 0, shadowFramebuffer_ = 0;
  int shadowSize_ = 0;
  ShadowPlan shadow_;

  bool mixVeils_ = true;
  bool maskHidden_ = true;
  // The smaller picture of the screen holds the pass printed `scenePrint_` while `sceneStands_`.
  bool reuseStill_ = true;
  bool sceneStands_ = false;
  uint64_t scenePrint_ = 0;
  PassState stillPass_;
  // This frame's picture rectangles under opaque UI (FrameBuilder::HiddenPictureRects).
  std::vector<PixelRect> hiddenRects_;
  static std::vector<PixelRect>::const_iterator LargestHidden(const std::vector<PixelRect>& rects);
  // This frame's opaque screen UI (FrameBuilder::OpaqueUiRects), and the place in the drawing order
  // of the screen-space list being drawn (none for a world-space one).
  std::vector<FrameBuilder::OpaqueUiRect> opaqueUi_;
  static constexpr size_t kNoUiList = static_cast<size_t>(-1);
  size_t uiListAt_ = kNoUiList;
  // A UI list's triangles as drawn: runs of alike triangles, gathered into batches of one state.
  struct UiRun {
    uint32_t first = 0, count = 0;  // indices into the list's
    int kind = 0;                    // bit 1 blends, bit 2 samples the texture
    Texture* texture = nullptr;
    bool scissor = false, shaderClip = false;
    Vector4 clip{0};  // the scissor (x, y, width, height in pixels) or the shader's canvas rectangle
    Vector4 box{0};   // min x, min y, max x, max y of its corners
    size_t batch = 0;
  };
  struct UiBatch {
    size_t firstRun = 0;             // the batch is drawn where its first run was
    uint32_t offset = 0, count = 0;  // its indices in `scratchIndices_`
  };
  std::vector<UiRun> uiRuns_;
  std::vector<UiBatch> uiBatches_;
  static bool SolidTexels(void* self, const UiDrawCommand& command, Vector2 uvMin, Vector2 uvMax);
  // The veil what is drawn now lies under (alpha 0: none); sprites and the sky take it as they are set up.
  Vector4 veil_{0};
  uint64_t passStamp_ = 0;
  std::string lastError_;
  FrameStats stats_;
  PassState pass_;  // reused by every camera, so its draw lists keep their storage
  struct AlphaTable {
    std::weak_ptr<Texture> texture;
    uint64_t version = 0;
    int width = 0, height = 0;
    std::vector<uint32_t> seeThrough;  // summed count of texels below full alpha, (w+1) x (h+1)
    std::vector<uint32_t> notWhite;    // the same for texels that are not opaque white
    uint64_t usedFrame = 0;
  };
  std::map<const Texture*, AlphaTable> alphaTables_;
  uint64_t frameNumber_ = 0;
  std::vector<uint8_t> scratch_;
  std::vector<uint32_t> scratchIndices_;
  std::vector<Vector4> boneRows_;
};

}  // namespace engine::gl
