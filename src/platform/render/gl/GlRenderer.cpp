// The OpenGL renderer.
#include "platform/render/gl/GlRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/gl/GlShaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine::gl {
namespace {

// Interleaved vertex of an uploaded mesh.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
  float outline[3];
};
static_assert(sizeof(MeshVertex) == 48);

// Particles and debug lines.
struct SpriteVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
};
static_assert(sizeof(SpriteVertex) == 24);

constexpr int kShadowMapSize = 1024;
// Casters further than this from the focus camera are left out of the shadow map.
constexpr float kShadowReach = 40.0f;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

using Planes = std::array<Vector4, 6>;

Planes FrustumPlanes(const Matrix4& m) {
  const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// The lowest viewport height (0..1) at which a perspective camera can see above the horizon; 0
// when it cannot tell (a camera rolled over or looking straight up or down).
float SkyStart(const Camera& camera, float aspect) {
  const Transform& t = camera.GetTransform();
  const Vector3 f = t.Forward(), r = t.Right(), u = t.Up();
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

bool BoxVisible(const Planes& planes, const Bounds& b) {
  for (const Vector4& p : planes) {
    const Vector3 n(p);
    const float reach = glm::dot(glm::abs(n), b.extents);
    if (glm::dot(n, b.center) + p.w + reach < 0) return false;
  }
  return true;
}

const Material& DefaultMaterial() {
  static Material m;
  return m;
}

std::shared_ptr<Texture> MakeDot() {
  // A soft round particle: full in the middle, fading to nothing at the rim.
  constexpr int kSize = 32;
  auto t = std::make_shared<Texture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
      t->SetPixel(x, y, 255, 255, 255, ToByte(a * a * (3 - 2 * a)));
    }
  }
  t->SetName("ParticleDot");
  return t;
}

}  // namespace

struct GlRenderer::PassState {
  Matrix4 view{1.0f};
  Matrix4 viewProj{1.0f};
  Vector3 cameraPos{0};
  Vector3 cameraRight{1, 0, 0};
  Vector3 cameraUp{0, 1, 0};
  Planes planes{};
  uint32_t cullingMask = 0xffffffffu;
  int viewportWidth = 1;
  int viewportHeight = 1;
  // Lighting shared by every surface of the pass.
  Vector3 sunDir{0, 1, 0};
  Vector3 sunColor{0};
  Vector3 ambientSky{0};
  Vector3 ambientGround{0};
  int pointCount = 0;
  Vector4 pointPos[4]{};
  Vector3 pointColor[4]{};
  Vector3 fog{0};
  Vector3 fogColor{0};
  uint64_t stamp = 0;
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  for (auto& [flags, p] : surfaces_) glDeleteProgram(p.id);
  for (uint32_t id :
       {depth_.id, outline_.id, sky_.id, sprites_[0].id, sprites_[1].id, sprites_[2].id, sprites_[3].id}) {
    if (id) glDeleteProgram(id);
  }
  const GLuint buffers[] = {streamVbo_, streamIbo_};
  glDeleteBuffers(2, buffers);
  const GLuint arrays[] = {streamVao_, uiVao_, emptyVao_};
  glDeleteVertexArrays(3, arrays);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
}

bool GlRenderer::Init(std::string& error) {
  // The program every scene needs first: if it does not build, nothing will.
  if (!Surface(0)) {
    error = lastError_;
    return false;
  }
  depth_.id = BuildProgram(kDepthVertex, kDepthFragment, error);
  outline_.id = depth_.id ? BuildProgram(kOutlineVertex, kOutlineFragment, error) : 0;
  for (int i = 0; i < 4 && outline_.id; ++i) {
    SpriteProgram& p = sprites_[i];
    p.id = BuildProgram(kSpriteVertex, SpriteFragmentSource(i & 1, i & 2), error);
    if (!p.id) return false;
    p.matrix = glGetUniformLocation(p.id, "uMatrix");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.clip = glGetUniformLocation(p.id, "uClip");
    glUseProgram(p.id);
    if (p.texture >= 0) glUniform1i(p.texture, 0);
  }
  sky_.id = sprites_[3].id ? BuildProgram(kSkyVertex, kSkyFragment, error) : 0;
  if (!sky_.id) return false;
  depth_.model = glGetUniformLocation(depth_.id, "uModel");
  depth_.viewProj = glGetUniformLocation(depth_.id, "uViewProj");
  outline_.model = glGetUniformLocation(outline_.id, "uModel");
  outline_.viewProj = glGetUniformLocation(outline_.id, "uViewProj");
  outline_.normalMatrix = glGetUniformLocation(outline_.id, "uNormalMatrix");
  outline_.viewport = glGetUniformLocation(outline_.id, "uViewport");
  outline_.width = glGetUniformLocation(outline_.id, "uWidth");
  outline_.color = glGetUniformLocation(outline_.id, "uColor");
  sky_.inverseViewProj = glGetUniformLocation(sky_.id, "uInverseViewProj");
  sky_.cameraPos = glGetUniformLocation(sky_.id, "uCameraPos");
  sky_.top = glGetUniformLocation(sky_.id, "uSkyTop");
  sky_.horizon = glGetUniformLocation(sky_.id, "uSkyHorizon");
  sky_.ground = glGetUniformLocation(sky_.id, "uGround");

  glGenVertexArrays(1, &streamVao_);
  glGenVertexArrays(1, &uiVao_);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamIbo_);
  // Particles and lines.
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(20));
  // UI vertices exactly as the UI hands them over.
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  white_ = std::make_shared<Texture>(1, 1);
  white_->SetPixel(0, 0, 255, 255, 255, 255);
  white_->SetName("White");
  dot_ = MakeDot();
  return true;
}

GlRenderer::SurfaceProgram* GlRenderer::Surface(uint32_t flags) {
  auto it = surfaces_.find(flags);
  if (it != surfaces_.end()) return it->second.id ? &it->second : nullptr;
  SurfaceProgram p;
  p.id = BuildProgram(SurfaceVertexSource(flags), SurfaceFragmentSource(flags), lastError_);
  if (!p.id) {
    Log::Error("renderer: surface program " + std::to_string(flags) + " failed: " + lastError_);
    surfaces_[flags] = p;
    return nullptr;
  }
  auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.model = loc("uModel");
  p.viewProj = loc("uViewProj");
  p.normalMatrix = loc("uNormalMatrix");
  p.color = loc("uColor");
  p.cameraPos = loc("uCameraPos");
  p.fog = loc("uFog");
  p.sunDir = loc("uSunDir");
  p.sunColor = loc("uSunColor");
  p.ambientSky = loc("uAmbientSky");
  p.ambientGround = loc("uAmbientGround");
  p.pointCount = loc("uPointCount");
  p.pointPos = loc("uPointPos");
  p.pointColor = loc("uPointColor");
  p.shadowMatrix = loc("uShadowMatrix");
  p.shadowMap = loc("uShadowMap");
  p.shadowStrength = loc("uShadowStrength");
  p.emission = loc("uEmission");
  p.fogColor = loc("uFogColor");
  p.texture = loc("uTexture");
  glUseProgram(p.id);
  if (p.texture >= 0) glUniform1i(p.texture, 0);
  if (p.shadowMap >= 0) glUniform1i(p.shadowMap, 1);
  return &(surfaces_[flags] = p);
}

void GlRenderer::UseSurface(SurfaceProgram& p, const PassState& pass) {
  glUseProgram(p.id);
  if (p.passStamp == pass.stamp) return;
  p.passStamp = pass.stamp;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(pass.cameraPos));
  glUniform3fv(p.fog, 1, glm::value_ptr(pass.fog));
  glUniform3fv(p.fogColor, 1, glm::value_ptr(pass.fogColor));
  if (p.sunDir >= 0) {
    glUniform3fv(p.sunDir, 1, glm::value_ptr(pass.sunDir));
    glUniform3fv(p.sunColor, 1, glm::value_ptr(pass.sunColor));
    glUniform3fv(p.ambientSky, 1, glm::value_ptr(pass.ambientSky));
    glUniform3fv(p.ambientGround, 1, glm::value_ptr(pass.ambientGround));
    glUniform1i(p.pointCount, pass.pointCount);
    glUniform4fv(p.pointPos, 4, glm::value_ptr(pass.pointPos[0]));
    glUniform3fv(p.pointColor, 4, glm::value_ptr(pass.pointColor[0]));
  }
  if (p.shadowMatrix >= 0) {
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glUniform1f(p.shadowStrength, shadowStrength_);
  }
}

void GlRenderer::EnsureMesh(const Mesh& mesh, bool dynamic) {
  const uint32_t context = GpuResources::CurrentContext();
  if (mesh.gpu.context != context) mesh.gpu = {};
  if (mesh.gpu.vao && mesh.gpu.version == mesh.Version()) return;
  if (!mesh.gpu.vao) {
    glGenVertexArrays(1, &mesh.gpu.vao);
    glGenBuffers(1, &mesh.gpu.vbo);
    glGenBuffers(1, &mesh.gpu.ibo);
    mesh.gpu.context = context;
    glBindVertexArray(mesh.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpu.ibo);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, outline)));
  } else {
    glBindVertexArray(mesh.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vbo);
  }
  const auto& p = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.Uv();
  const auto& c = mesh.Colors();
  const auto& o = mesh.OutlineNormals();
  std::vector<MeshVertex> vertices(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    MeshVertex& v = vertices[i];
    std::memcpy(v.position, &p[i], sizeof(v.position));
    std::memcpy(v.normal, &n[i], sizeof(v.normal));
    std::memcpy(v.uv, &uv[i], sizeof(v.uv));
    v.color[0] = ToByte(c[i].r);
    v.color[1] = ToByte(c[i].g);
    v.color[2] = ToByte(c[i].b);
    v.color[3] = ToByte(c[i].a);
    std::memcpy(v.outline, &o[i], sizeof(v.outline));
  }
  const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), usage);
  const auto& t = mesh.Triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(uint32_t)), t.data(),
               usage);
  mesh.gpu.version = mesh.Version();
}

uint32_t GlRenderer::EnsureTexture(Texture* texture) {
  if (!texture) texture = white_.get();
  const uint32_t context = GpuResources::CurrentContext();
  if (texture->gpuContext != context) {
    texture->gpuHandle = 0;
    texture->gpuVersion = 0;
  }
  const bool fresh = texture->gpuHandle == 0;
  if (fresh) {
    glGenTextures(1, &texture->gpuHandle);
    texture->gpuContext = context;
  }
  glBindTexture(GL_TEXTURE_2D, texture->gpuHandle);
  if (fresh || texture->gpuVersion != texture->version) {
    const GLint filter = texture->filterLinear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = texture->clampEdges ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const int w = std::max(1, texture->Width()), h = std::max(1, texture->Height());
    const bool hasPixels = texture->Pixels().size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    bool opaque = true;
    if (hasPixels) {
      const auto& px = texture->Pixels();
      for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
    }
    // A camera's picture is opaque (cleared with alpha 1, blended keeping it); uploaded pixels say for
    // themselves.
    texture->gpuOpaque = opaque;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 hasPixels ? texture->Pixels().data() : nullptr);
    texture->gpuVersion = texture->version;
  }
  return texture->gpuHandle;
}

bool GlRenderer::EnsureRenderTarget(RenderTexture& target) {
  const uint32_t context = GpuResources::CurrentContext();
  if (target.gpuContext != context) {
    target.gpuFramebuffer = 0;
    target.gpuDepth = 0;
  }
  if (target.gpuFramebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.gpuFramebuffer);
    return true;
  }
  const GLuint color = EnsureTexture(target.ColorTexture().get());
  glGenRenderbuffers(1, &target.gpuDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, target.gpuDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.Width(), target.Height());
  glGenFramebuffers(1, &target.gpuFramebuffer);
  target.gpuContext = context;
  glBindFramebuffer(GL_FRAMEBUFFER, target.gpuFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.gpuDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("renderer: render texture " + target.Name() + " is not a complete framebuffer");
    return false;
  }
  return true;
}

void GlRenderer::RenderFrame(World& world, uint32_t framebuffer, int width, int height) {
  GpuResources::FlushReleases();
  stats_ = {};
  ++frameNumber_;
  // Tables of textures no list showed for a while go (glyph atlases get rebuilt, sprites unloaded).
  for (auto it = alphaTables_.begin(); it != alphaTables_.end();) {
    it = (frameNumber_ - it->second.usedFrame > 120 || it->second.texture.expired()) ? alphaTables_.erase(it)
                                                                                     : std::next(it);
  }
  RenderWorld& scene = world.GetSystem<RenderWorld>();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // front faces wind clockwise on screen in our left-handed space
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  std::vector<Camera*> cameras = Camera::AllCameras();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  // One shadow map per frame, fitted around the main camera (or the first screen camera).
  Light* sun = scene.Sun();
  shadowsOn_ = sun && sun->shadows != LightShadows::None && sun->intensity > 0;
  if (shadowsOn_) {
    Camera* focus = Camera::Main();
    for (Camera* c : cameras) {
      if (!focus && !c->targetTexture) focus = c;
    }
    RenderShadowMap(focus ? focus : (cameras.empty() ? nullptr : cameras.front()));
  }

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  bool screenDrawn = false;
  for (Camera* c : cameras) {
    RenderCamera(*c, framebuffer, width, height);
    if (!c->targetTexture) screenDrawn = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  if (!screenDrawn) {
    // Nothing renders to the screen: black, as the usual engines show it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  // Screen-space UI over everything, in sort order.
  std::vector<const UiDrawList*> lists;
  for (const UiDrawList* l : UiRenderQueue::Lists()) {
    if (l && !l->worldSpace) lists.push_back(l);
  }
  std::stable_sort(lists.begin(), lists.end(),
                   [](const UiDrawList* a, const UiDrawList* b) { return a->sortOrder < b->sortOrder; });
  if (!lists.empty()) {
    const Matrix4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const int viewport[4] = {0, 0, width, height};
    for (const UiDrawList* l : lists) DrawUiList(*l, pixels, viewport);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderer::RenderShadowMap(const Camera* focus) {
  RenderWorld& scene = RenderWorld::Current();
  Light* sun = scene.Sun();
  const Vector3 dir = glm::normalize(sun->Direction());
  const Vector3 center = focus ? focus->GetTransform().Position() : Vector3(0);

  // Fit the light's box around the casters near the focus camera.
  Vector3 lo(1e30f), hi(-1e30f);
  bool any = false;
  for (const Renderer* r : scene.Renderers()) {
    if (!r->castShadows || !r->IsVisible()) continue;
    const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : &DefaultMaterial();
    if (m->Blends()) continue;
    const Bounds b = r->WorldBounds();
    if (glm::length(b.center - center) > kShadowReach + glm::length(b.extents)) continue;
    lo = glm::min(lo, b.Min());
    hi = glm::max(hi, b.Max());
    any = true;
  }
  if (!any) {
    shadowsOn_ = false;
    return;
  }
  lo = glm::max(lo, center - Vector3(kShadowReach));
  hi = glm::min(hi, center + Vector3(kShadowReach));
  const Vector3 mid = (lo + hi) * 0.5f;
  const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
  const Vector3 eye = mid - dir * (radius * 2);
  const Matrix4 view = glm::inverse(math::TRS(
      eye, math::LookRotation(dir, std::abs(dir.y) > 0.99f ? math::Forward() : math::Up()), Vector3(1)));
  const Matrix4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.01f, radius * 4);
  const Matrix4 lightViewProj = proj * view;
  const Matrix4 bias =
      glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
  shadowMatrix_ = bias * lightViewProj;
  shadowStrength_ = std::clamp(sun->shadowStrength, 0.0f, 1.0f);

  if (!shadowTexture_) {
    shadowSize_ = kShadowMapSize;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    const GLint filter = sun->shadows == LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  // Never render into the map while it is still bound for sampling from last frame.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(depth_.id);
  glUniformMatrix4fv(depth_.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  const Planes planes = FrustumPlanes(lightViewProj);
  for (const Renderer* r : scene.Renderers()) {
    if (!r->castShadows || !r->IsVisible()) continue;
    const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : &DefaultMaterial();
    if (m->Blends()) continue;
    if (!BoxVisible(planes, r->WorldBounds())) continue;
    const Mesh* mesh = r->SourceMesh();
    EnsureMesh(*mesh, dynamic_cast<const SkinnedMeshRenderer*>(r) != nullptr);
    glBindVertexArray(mesh->gpu.vao);
    glUniformMatrix4fv(depth_.model, 1, GL_FALSE, glm::value_ptr(r->GetTransform().LocalToWorldMatrix()));
    m->DoubleSided() ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->Triangles().size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glEnable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::RenderCamera(Camera& camera, uint32_t mainFramebuffer, int mainWidth, int mainHeight) {
  int fullWidth = mainWidth, fullHeight = mainHeight;
  if (camera.targetTexture) {
    if (!EnsureRenderTarget(*camera.targetTexture)) return;
    fullWidth = camera.targetTexture->Width();
    fullHeight = camera.targetTexture->Height();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, mainFramebuffer);
  }
  ++stats_.cameras;
  const Vector4 r = camera.rect;
  const int x = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * fullWidth));
  const int y = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * fullHeight));
  const int w = std::max(1, static_cast<int>(std::lround(std::clamp(r.z, 0.0f, 1.0f) * fullWidth)));
  const int h = std::max(1, static_cast<int>(std::lround(std::clamp(r.w, 0.0f, 1.0f) * fullHeight)));
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);

  PassState pass;
  pass.stamp = ++passStamp_;
  pass.view = camera.ViewMatrix();
  // The camera maths sizes itself by the screen or target; a screen camera drawn into a surface
  // of another size (a test's framebuffer) still fills it.
  Matrix4 proj = camera.ProjectionMatrix();
  if (!camera.targetTexture && (Screen::Width() != mainWidth || Screen::Height() != mainHeight)) {
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    proj = camera.orthographic
               ? glm::orthoLH_NO(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                                 -camera.orthographicSize, camera.orthographicSize, camera.nearClipPlane,
                                 camera.farClipPlane)
               : glm::perspectiveLH_NO(camera.fieldOfView * math::kDeg2Rad, aspect, camera.nearClipPlane,
                                       camera.farClipPlane);
  }
  pass.viewProj = proj * pass.view;
  const Transform& ct = camera.GetTransform();
  pass.cameraPos = ct.Position();
  pass.cameraRight = ct.Right();
  pass.cameraUp = ct.Up();
  pass.planes = FrustumPlanes(pass.viewProj);
  pass.cullingMask = camera.cullingMask;
  pass.viewportWidth = w;
  pass.viewportHeight = h;

  const RenderSettings& settings = RenderSettings::Current();
  RenderWorld& scene = RenderWorld::Current();
  if (Light* sun = scene.Sun()) {
    pass.sunDir = -glm::normalize(sun->Direction());
    pass.sunColor = Rgb(sun->color) * sun->intensity;
  }
  pass.ambientSky = Rgb(settings.ambientSky);
  pass.ambientGround = Rgb(settings.ambientGround);
  // The four point lights nearest the camera.
  std::vector<std::pair<float, Light*>> points;
  for (Light* l : scene.Lights()) {
    if (l->type == LightType::Point && l->intensity > 0) {
      points.emplace_back(glm::length(l->GetTransform().Position() - pass.cameraPos), l);
    }
  }
  std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [d, l] : points) {
    if (pass.pointCount == 4) break;
    pass.pointPos[pass.pointCount] = Vector4(l->GetTransform().Position(), std::max(l->range, 0.01f));
    pass.pointColor[pass.pointCount] = Rgb(l->color) * l->intensity;
    ++pass.pointCount;
  }
  if (settings.fog) {
    pass.fog = {settings.fogStart, 1.0f / std::max(settings.fogEnd - settings.fogStart, 0.01f), 1.0f};
  }
  pass.fogColor = Rgb(settings.fogColor);

  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: {
      const Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Skybox: {
      // Below the horizon the sky is its horizon colour, which a clear gives for free; the
      // gradient is drawn only over the rows where the sky can rise above it.
      const Color& horizon = settings.skyHorizon;
      glClearColor(horizon.r, horizon.g, horizon.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      const float from =
          camera.orthographic ? 0.0f : SkyStart(camera, static_cast<float>(w) / static_cast<float>(h));
      if (from < 1.0f) {
        const int skyY = y + static_cast<int>(std::floor(from * static_cast<float>(h)));
        glScissor(x, skyY, w, y + h - skyY);
        DrawSky(pass.viewProj, pass.cameraPos);
        glScissor(x, y, w, h);
      }
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  // Gather what this camera sees.
  opaque_.clear();
  blended_.clear();
  for (const Renderer* rr : scene.Renderers()) {
    if (!rr->IsVisible()) continue;
    if (!(pass.cullingMask & (1u << rr->GetGameObject().Layer()))) continue;
    const Bounds b = rr->WorldBounds();
    if (!BoxVisible(pass.planes, b)) {
      ++stats_.culled;
      continue;
    }
    const Material* m = rr->sharedMaterial ? rr->sharedMaterial.get() : &DefaultMaterial();
    uint32_t flags = 0;
    if (m->MainTexture()) flags |= kSurfaceTextured;
    if (m->Unlit()) {
      flags |= kSurfaceUnlit;
    } else if (shadowsOn_) {
      flags |= kSurfaceShadows;
    }
    DrawItem item{rr,    rr->SourceMesh(),
                  m,     &rr->GetTransform().LocalToWorldMatrix(),
                  flags, glm::length(b.center - pass.cameraPos)};
    (m->Blends() ? blended_ : opaque_).push_back(item);
  }
  // Near to far within each program: on a software rasteriser (and on tiled phone GPUs) hidden
  // pixels rejected by depth cost far more than the few uniform changes between materials.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.flags != b.flags) return a.flags < b.flags;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.material < b.material;
  });
  std::stable_sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue)
      return a.material->renderQueue < b.material->renderQueue;
    return a.distance > b.distance;
  });

  if (shadowsOn_) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
  }
  DrawSurfaces(opaque_, pass, false);
  DrawOutlines(pass);

  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawParticles(pass);
  DrawSurfaces(blended_, pass, true);

  // World-space canvases: in the scene (depth-tested), drawn after its transparent surfaces.
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiDrawList* l : UiRenderQueue::Lists()) {
    if (l && l->worldSpace) DrawUiList(*l, pass.viewProj * l->canvasToWorld, nullptr);
  }
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (DebugDraw::Enabled() && !DebugDraw::Lines().empty()) DrawLines(pass.viewProj);
  glDisable(GL_SCISSOR_TEST);

  // The camera's picture now lives on the GPU; its CPU pixels are stale until someone writes them.
  if (camera.targetTexture) {
    Texture& color = *camera.targetTexture->ColorTexture();
    color.gpuVersion = color.version;
  }
}

void GlRenderer::DrawSky(const Matrix4& viewProj, const Vector3& cameraPos) {
  const RenderSettings& s = RenderSettings::Current();
  glUseProgram(sky_.id);
  const Matrix4 inverse = glm::inverse(viewProj);
  glUniformMatrix4fv(sky_.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky_.cameraPos, 1, glm::value_ptr(cameraPos));
  const Vector3 top = Rgb(s.skyTop), horizon = Rgb(s.skyHorizon), ground = Rgb(s.ambientGround);
  glUniform3fv(sky_.top, 1, glm::value_ptr(top));
  glUniform3fv(sky_.horizon, 1, glm::value_ptr(horizon));
  glUniform3fv(sky_.ground, 1, glm::value_ptr(ground));
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

void GlRenderer::DrawSurfaces(std::vector<DrawItem>& items, const PassState& pass, bool blended) {
  SurfaceProgram* program = nullptr;
  uint32_t programFlags = ~0u;
  const Material* material = nullptr;
  const Mesh* mesh = nullptr;
  bool cull = true;
  bool flipped = false;
  int blend = -1;  // 0 alpha, 1 additive
  for (const DrawItem& item : items) {
    if (item.flags != programFlags) {
      program = Surface(item.flags);
      programFlags = item.flags;
      if (!program) continue;
      UseSurface(*program, pass);
      material = nullptr;
    }
    if (!program) continue;
    if (item.material != material) {
      material = item.material;
      if (item.flags & kSurfaceTextured) {
        glActiveTexture(GL_TEXTURE0);
        EnsureTexture(material->MainTexture().get());
      }
      const Vector3 emission = Rgb(material->Emission());
      glUniform3fv(program->emission, 1, glm::value_ptr(emission));
      if (material->DoubleSided() == cull) {
        cull = !material->DoubleSided();
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      }
      if (blended) {
        const int wanted = material->Mode() == MaterialMode::Additive ? 1 : 0;
        if (wanted != blend) {
          blend = wanted;
          if (wanted == 1) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
          } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          }
        }
      }
    }
    if (item.mesh != mesh) {
      mesh = item.mesh;
      EnsureMesh(*mesh, dynamic_cast<const SkinnedMeshRenderer*>(item.renderer) != nullptr);
      glBindVertexArray(mesh->gpu.vao);
    }
    const Matrix4& model = *item.model;
    const glm::mat3 linear(model);
    const bool mirror = glm::determinant(linear) < 0;
    if (mirror != flipped) {
      flipped = mirror;
      glFrontFace(flipped ? GL_CCW : GL_CW);
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const Color& mc = material->GetColor();
    const Color& tint = item.renderer->tint;
    const Vector4 color(mc.r * tint.r, mc.g * tint.g, mc.b * tint.b, mc.a * tint.a);
    glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(model));
    if (program->normalMatrix >= 0)
      glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(program->color, 1, glm::value_ptr(color));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->Triangles().size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += mesh->TriangleCount();
  }
  if (flipped) glFrontFace(GL_CW);
  if (!cull) glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawOutlines(const PassState& pass) {
  const auto& outlines = RenderWorld::Current().Outlines();
  if (outlines.empty()) return;
  glUseProgram(outline_.id);
  glUniformMatrix4fv(outline_.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
  glUniform2f(outline_.viewport, static_cast<float>(pass.viewportWidth),
              static_cast<float>(pass.viewportHeight));
  // The pushed-out hull seen from inside: only its far side shows, around the object's silhouette.
  glCullFace(GL_FRONT);
  for (const Outline* o : outlines) {
    if (o->width <= 0 || o->color.a <= 0) continue;
    if (!(pass.cullingMask & (1u << o->GetGameObject().Layer()))) continue;
    if (o->color.a < 1) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUniform4f(outline_.color, o->color.r, o->color.g, o->color.b, o->color.a);
    glUniform1f(outline_.width, o->width);
    for (Renderer* r : o->Targets()) {
      if (!BoxVisible(pass.planes, r->WorldBounds())) continue;
      const Mesh* mesh = r->SourceMesh();
      EnsureMesh(*mesh, dynamic_cast<const SkinnedMeshRenderer*>(r) != nullptr);
      glBindVertexArray(mesh->gpu.vao);
      const Matrix4& model = r->GetTransform().LocalToWorldMatrix();
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix4fv(outline_.model, 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix3fv(outline_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->Triangles().size()), GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
  }
  glCullFace(GL_BACK);
}

void GlRenderer::StreamSprites(const void* vertices, size_t vertexBytes, const uint32_t* indices,
                               size_t indexCount, bool uiLayout) {
  glBindVertexArray(uiLayout ? uiVao_ : streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // Orphan and refill: the driver never waits for last frame's copy.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
  if (indices) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices,
                 GL_STREAM_DRAW);
  }
}

void GlRenderer::DrawParticles(const PassState& pass) {
  const auto& systems = RenderWorld::Current().ParticleSystems();
  if (systems.empty()) return;
  UseSprite(true, false, pass.viewProj);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  std::vector<SpriteVertex> vertices;
  for (const ParticleSystem* ps : systems) {
    if (ps->ParticleCount() == 0) continue;
    if (!(pass.cullingMask & (1u << ps->GetGameObject().Layer()))) continue;
    vertices.clear();
    scratchIndices_.clear();
    vertices.reserve(static_cast<size_t>(ps->ParticleCount()) * 4);
    for (const ParticleSystem::Particle& p : ps->Particles()) {
      const Vector3 center = ps->WorldPosition(p);
      const float half = ps->SizeOf(p) * 0.5f;
      if (half <= 0) continue;
      const Color c = ps->ColorOf(p);
      const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
      const Vector3 rx = pass.cameraRight * half, uy = pass.cameraUp * half;
      const Vector3 corners[4] = {center - rx - uy, center - rx + uy, center + rx + uy, center + rx - uy};
      const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const uint32_t base = static_cast<uint32_t>(vertices.size());
      for (int i = 0; i < 4; ++i) {
        SpriteVertex v;
        std::memcpy(v.position, &corners[i], sizeof(v.position));
        v.uv[0] = uvs[i][0];
        v.uv[1] = uvs[i][1];
        std::memcpy(v.color, rgba, 4);
        vertices.push_back(v);
      }
      scratchIndices_.insert(scratchIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (vertices.empty()) continue;
    EnsureTexture(ps->texture ? ps->texture.get() : dot_.get());
    if (ps->additive) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    StreamSprites(vertices.data(), vertices.size() * sizeof(SpriteVertex), scratchIndices_.data(),
                  scratchIndices_.size(), false);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawLines(const Matrix4& viewProj) {
  std::vector<SpriteVertex> vertices;
  vertices.reserve(DebugDraw::Lines().size() * 2);
  for (const DebugLine& l : DebugDraw::Lines()) {
    const uint8_t rgba[4] = {ToByte(l.color.r), ToByte(l.color.g), ToByte(l.color.b), ToByte(l.color.a)};
    for (const Vector3& p : {l.from, l.to}) {
      SpriteVertex v{};
      std::memcpy(v.position, &p, sizeof(v.position));
      std::memcpy(v.color, rgba, 4);
      vertices.push_back(v);
    }
  }
  UseSprite(false, false, viewProj);
  StreamSprites(vertices.data(), vertices.size() * sizeof(SpriteVertex), nullptr, 0, false);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.drawCalls;
}

int GlRenderer::TexelsUnder(const std::shared_ptr<Texture>& texture, Vector2 uvMin, Vector2 uvMax) {
  constexpr int kSolid = 1, kWhite = 2;
  if (texture->gpuRendered) return kSolid;
  AlphaTable& t = alphaTables_[texture.get()];
  t.usedFrame = frameNumber_;
  const size_t stride = static_cast<size_t>(texture->Width()) + 1;
  if (t.texture.lock() != texture || t.version != texture->version) {
    t.texture = texture;
    t.version = texture->version;
    t.width = texture->Width();
    t.height = texture->Height();
    const auto& px = texture->Pixels();
    t.seeThrough.assign(stride * (static_cast<size_t>(t.height) + 1), 0);
    t.notWhite.assign(t.seeThrough.size(), 0);
    if (px.size() < static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4) {
      t.width = t.height = 0;
      return 0;
    }
    for (int y = 0; y < t.height; ++y) {
      uint32_t clearRow = 0, colourRow = 0;
      for (int x = 0; x < t.width; ++x) {
        const uint8_t* p =
            &px[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
        clearRow += p[3] != 255;
        colourRow += (p[0] & p[1] & p[2] & p[3]) != 255;
        const size_t at = (static_cast<size_t>(y) + 1) * stride + static_cast<size_t>(x) + 1;
        t.seeThrough[at] = t.seeThrough[at - stride] + clearRow;
        t.notWhite[at] = t.notWhite[at - stride] + colourRow;
      }
    }
  }
  if (t.width == 0 || t.height == 0) return 0;
  // Texels the box touches, one extra on each side for linear filtering.
  const int x0 = std::clamp(static_cast<int>(std::floor(uvMin.x * t.width)) - 1, 0, t.width);
  const int y0 = std::clamp(static_cast<int>(std::floor(uvMin.y * t.height)) - 1, 0, t.height);
  const int x1 = std::clamp(static_cast<int>(std::ceil(uvMax.x * t.width)) + 1, 0, t.width);
  const int y1 = std::clamp(static_cast<int>(std::ceil(uvMax.y * t.height)) + 1, 0, t.height);
  auto count = [&](const std::vector<uint32_t>& table) {
    auto at = [&](int x, int y) { return table[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]; };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
  };
  if (count(t.notWhite) == 0) return kSolid | kWhite;
  return count(t.seeThrough) == 0 ? kSolid : 0;
}

GlRenderer::SpriteProgram& GlRenderer::UseSprite(bool textured, bool clip, const Matrix4& matrix) {
  SpriteProgram& p = sprites_[(textured ? 1 : 0) | (clip ? 2 : 0)];
  glUseProgram(p.id);
  glUniformMatrix4fv(p.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
  return p;
}

void GlRenderer::DrawUiList(const UiDrawList& list, const Matrix4& matrix, const int* viewport) {
  if (list.vertices.empty() || list.indices.empty() || list.commands.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  StreamSprites(list.vertices.data(), list.vertices.size() * sizeof(UiVertex), list.indices.data(),
                list.indices.size(), true);
  const size_t indexCount = list.indices.size();
  const uint32_t vertexCount = static_cast<uint32_t>(list.vertices.size());
  int program = -1;
  bool blending = true;
  glEnable(GL_BLEND);
  for (const UiDrawCommand& cmd : list.commands) {
    if (cmd.indexCount == 0 || cmd.firstIndex >= indexCount) continue;
    const uint32_t count =
        std::min<uint32_t>(cmd.indexCount, static_cast<uint32_t>(indexCount - cmd.firstIndex)) / 3 * 3;
    const bool textured = cmd.texture != nullptr;
    if (textured) EnsureTexture(cmd.texture.get());
    const bool clipped = cmd.clipRect.z >= 0;
    const bool shaderClip = clipped && !viewport;
    if (viewport) {
      if (clipped) {
        const int x0 = std::max(viewport[0], static_cast<int>(std::floor(cmd.clipRect.x)));
        const int y0 = std::max(viewport[1], static_cast<int>(std::floor(cmd.clipRect.y)));
        const int x1 =
            std::min(viewport[0] + viewport[2], static_cast<int>(std::ceil(cmd.clipRect.x + cmd.clipRect.z)));
        const int y1 =
            std::min(viewport[1] + viewport[3], static_cast<int>(std::ceil(cmd.clipRect.y + cmd.clipRect.w)));
        if (x1 <= x0 || y1 <= y0) continue;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    // Each triangle: does it need blending, does it need its texture? A software rasteriser pays
    // for both on every pixel, and most of a UI is solid: the middle of a nine-sliced panel reads
    // plain white texels, a background has no texture. Runs of alike triangles keep their order,
    // so overlaps within a command still paint right.
    auto kind = [&](uint32_t first) {
      Vector2 lo(1e30f), hi(-1e30f);
      bool solidColour = true;
      for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t v = list.indices[first + k];
        if (v >= vertexCount) return 3;
        solidColour = solidColour && list.vertices[v].color.a >= 1.0f;
        lo = glm::min(lo, list.vertices[v].uv);
        hi = glm::max(hi, list.vertices[v].uv);
      }
      const int texels = textured ? TexelsUnder(cmd.texture, lo, hi) : 3;
      const bool blend = !solidColour || !(texels & 1);
      const bool sample = !(texels & 2);
      return (blend ? 1 : 0) | (sample ? 2 : 0);
    };
    uint32_t runStart = cmd.firstIndex;
    int runKind = kind(runStart);
    const uint32_t end = cmd.firstIndex + count;
    for (uint32_t i = runStart + 3; i <= end; i += 3) {
      const int next = i < end ? kind(i) : -1;
      if (next == runKind) continue;
      const bool blend = runKind & 1;
      if (blend != blending) {
        blending = blend;
        blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      }
      const int wanted = ((runKind & 2) ? 1 : 0) | (shaderClip ? 2 : 0);
      if (wanted != program) {
        program = wanted;
        UseSprite(wanted & 1, shaderClip, matrix);
      }
      if (shaderClip)
        glUniform4f(sprites_[program].clip, cmd.clipRect.x, cmd.clipRect.y, cmd.clipRect.z, cmd.clipRect.w);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(i - runStart), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(runStart) * sizeof(uint32_t)));
      ++stats_.drawCalls;
      runStart = i;
      runKind = next;
    }
  }
  if (viewport) glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
}

}  // namespace engine::gl
