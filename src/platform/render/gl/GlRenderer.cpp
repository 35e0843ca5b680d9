// The GL frame: programs, the shadow map, and each camera's pass as the frame builder planned it.
#include "platform/render/gl/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlVertex.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

constexpr int kShadowMapSize = 1024;

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  for (auto& [key, p] : surfaces_) glDeleteProgram(p.id);
  for (uint32_t id : {depth_.id, outline_.id, sky_.id}) {
    if (id) glDeleteProgram(id);
  }
  for (const SpriteProgram& p : sprites_) {
    if (p.id) glDeleteProgram(p.id);
  }
  const GLuint buffers[] = {streamVbo_, streamIbo_};
  glDeleteBuffers(2, buffers);
  const GLuint arrays[] = {streamVao_, uiVao_, emptyVao_};
  glDeleteVertexArrays(3, arrays);
  if (stretch_) glDeleteProgram(stretch_);
  if (sceneFramebuffer_) glDeleteFramebuffers(1, &sceneFramebuffer_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (overlay_.id) glDeleteFramebuffers(1, &overlay_.id);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
}

bool GlRenderer::Init(std::string& error) {
  // The program every scene needs first: if it does not build, nothing will.
  if (!Surface(0, 0)) {
    error = lastError_;
    return false;
  }
  depth_.id = BuildProgram(kDepthVertex, kDepthFragment, error);
  outline_.id = depth_.id ? BuildProgram(kOutlineVertex, kOutlineFragment, error) : 0;
  for (int i = 0; i < 16 && outline_.id; ++i) {
    // Bit 8: a textured sprite under a black veil, whose fragment step has nothing to add.
    if ((i & 8) && !((i & 1) && (i & 4))) continue;
    SpriteProgram& p = sprites_[i];
    p.id = BuildProgram(SpriteVertexSource(i & 1, i & 4), SpriteFragmentSource(i & 1, i & 2, (i & 4) && !(i & 8)),
                        error);
    if (!p.id) return false;
    p.matrix = glGetUniformLocation(p.id, "uMatrix");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.clip = glGetUniformLocation(p.id, "uClip");
    p.veil = glGetUniformLocation(p.id, "uVeil");
    glUseProgram(p.id);
    if (p.texture >= 0) glUniform1i(p.texture, 0);
  }
  sky_.id = sprites_[7].id ? BuildProgram(kSkyVertex, kSkyFragment, error) : 0;
  if (!sky_.id) return false;
  stretch_ = BuildProgram(kStretchVertex, kStretchFragment, error);
  if (!stretch_) return false;
  glUseProgram(stretch_);
  glUniform1i(glGetUniformLocation(stretch_, "uPicture"), 0);
  stretchRects_ = glGetUniformLocation(stretch_, "uRects");
  depth_.model = glGetUniformLocation(depth_.id, "uModel");
  depth_.viewProj = glGetUniformLocation(depth_.id, "uViewProj");
  outline_.model = glGetUniformLocation(outline_.id, "uModel");
  outline_.viewProj = glGetUniformLocation(outline_.id, "uViewProj");
  outline_.normalMatrix = glGetUniformLocation(outline_.id, "uNormalMatrix");
  outline_.viewport = glGetUniformLocation(outline_.id, "uViewport");
  outline_.width = glGetUniformLocation(outline_.id, "uWidth");
  outline_.color = glGetUniformLocation(outline_.id, "uColor");
  outline_.veil = glGetUniformLocation(outline_.id, "uVeil");
  sky_.inverseViewProj = glGetUniformLocation(sky_.id, "uInverseViewProj");
  sky_.cameraPos = glGetUniformLocation(sky_.id, "uCameraPos");
  sky_.top = glGetUniformLocation(sky_.id, "uSkyTop");
  sky_.horizon = glGetUniformLocation(sky_.id, "uSkyHorizon");
  sky_.ground = glGetUniformLocation(sky_.id, "uGround");
  sky_.veil = glGetUniformLocation(sky_.id, "uVeil");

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
  dot_ = MakeParticleDot();
  return true;
}

GlRenderer::SurfaceProgram* GlRenderer::Surface(uint32_t flags, int pointLights) {
  pointLights = std::clamp(pointLights, 0, PassLighting::kMaxPoints);
  const uint32_t key = flags | static_cast<uint32_t>(pointLights) << 16;
  auto it = surfaces_.find(key);
  if (it != surfaces_.end()) return it->second.id ? &it->second : nullptr;
  SurfaceProgram p;
  p.pointLights = pointLights;
  p.id = BuildProgram(SurfaceVertexSource(flags, pointLights), SurfaceFragmentSource(flags, pointLights),
                      lastError_);
  if (!p.id) {
    Log::Error("renderer: surface program " + std::to_string(flags) + " with " + std::to_string(pointLights) +
               " point lights failed: " + lastError_);
    surfaces_[key] = p;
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
  p.pointPos = loc("uPointPos");
  p.pointColor = loc("uPointColor");
  p.shadowMatrix = loc("uShadowMatrix");
  p.shadowMap = loc("uShadowMap");
  p.shadowStrength = loc("uShadowStrength");
  p.emission = loc("uEmission");
  p.fogColor = loc("uFogColor");
  p.texture = loc("uTexture");
  p.toneMap = loc("uToneMap");
  p.bones = loc("uBones");
  p.veil = loc("uVeil");
  glUseProgram(p.id);
  if (p.texture >= 0) glUniform1i(p.texture, 0);
  if (p.shadowMap >= 0) glUniform1i(p.shadowMap, 1);
  return &(surfaces_[key] = p);
}

void GlRenderer::UseSurface(SurfaceProgram& p, const PassState& pass) {
  glUseProgram(p.id);
  if (p.passStamp == pass.stamp) return;
  p.passStamp = pass.stamp;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(pass.cameraPos));
  const PassLighting& light = pass.lighting;
  glUniform3fv(p.fog, 1, glm::value_ptr(light.fog));
  glUniform3fv(p.fogColor, 1, glm::value_ptr(light.fogColor));
  glUniform1f(p.toneMap, RenderSettings::Current().toneMapping ? 1.0f : 0.0f);
  glUniform4fv(p.veil, 1, glm::value_ptr(pass.veil));
  if (p.sunDir >= 0) {
    glUniform3fv(p.sunDir, 1, glm::value_ptr(light.sunDir));
    glUniform3fv(p.sunColor, 1, glm::value_ptr(light.sunColor));
    glUniform3fv(p.ambientSky, 1, glm::value_ptr(light.ambientSky));
    glUniform3fv(p.ambientGround, 1, glm::value_ptr(light.ambientGround));
    if (p.pointLights > 0) {
      glUniform4fv(p.pointPos, p.pointLights, glm::value_ptr(light.pointPos[0]));
      glUniform3fv(p.pointColor, p.pointLights, glm::value_ptr(light.pointColor[0]));
    }
  }
  if (p.shadowMatrix >= 0) {
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow_.shadowMatrix));
    glUniform1f(p.shadowStrength, shadow_.strength);
  }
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

  const std::vector<Camera*> cameras = FrameBuilder::CamerasInOrder();

  // Screen-space UI over everything, in sort order. A cover over the whole screen hides what is
  // drawn before it: the cameras that draw to the screen and the UI under it are skipped.
  std::vector<const UiDrawList*> lists;
  for (const UiDrawList* l : UiRenderQueue::Lists()) {
    if (l && !l->worldSpace) lists.push_back(l);
  }
  std::stable_sort(lists.begin(), lists.end(),
                   [](const UiDrawList* a, const UiDrawList* b) { return a->sortOrder < b->sortOrder; });
  const ScreenCover cover = FrameBuilder::FindScreenCover(lists, width, height);
  stats_.covered = cover.found;
  // A see-through veil over the rest is mixed into everything under it as it is drawn.
  const ScreenVeil veil = mixVeils_ ? FrameBuilder::FindScreenVeil(lists, width, height, cover) : ScreenVeil{};
  stats_.veiled = veil.found;
  const Vector4 screenVeil = veil.found ? Vector4(veil.color.r, veil.color.g, veil.color.b, veil.color.a) : Vector4(0);
  // Black, as the veil leaves it: where no camera draws.
  const Vector3 black = Vector3(screenVeil) * screenVeil.a;

  // One shadow map per frame, fitted around the main camera (or the first screen camera).
  shadow_ = FrameBuilder::PlanShadows(scene, FrameBuilder::ShadowFocus(cameras));
  // The sun's shadow map is the high level's: the low one keeps to blob shadows and baked light.
  if (CurrentRenderQuality() == RenderQuality::Low) shadow_.on = false;
  // Under a cover only cameras drawing into textures still draw.
  if (cover.found && std::none_of(cameras.begin(), cameras.end(), [](const Camera* c) { return c->targetTexture; }))
    shadow_.on = false;
  if (shadow_.on) RenderShadowMap();

  // At a render scale below 1 the screen's cameras draw into a smaller picture, stretched over the
  // screen before the UI goes on at full size.
  const float scale = RenderScale();
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  const bool screenCameras =
      !cover.found && std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; });
  const bool scaled =
      screenCameras && (sceneWidth < width || sceneHeight < height) && EnsureSceneTarget(sceneWidth, sceneHeight);
  stats_.sceneWidth = scaled ? sceneWidth : width;
  stats_.sceneHeight = scaled ? sceneHeight : height;
  // What opaque UI will hide: of the screen's cameras' picture, what lies wholly under it is not
  // drawn and the largest piece is not stretched; of the UI itself, what a later piece covers.
  opaqueUi_.clear();
  hiddenRects_.clear();
  if (maskHidden_ && !lists.empty()) opaqueUi_ = FrameBuilder::OpaqueUiRects(lists, &GlRenderer::SolidTexels, this);
  if (screenCameras) {
    hiddenRects_ = FrameBuilder::HiddenPictureRects(opaqueUi_, scaled ? scale : 1.0f, scaled ? sceneWidth : width,
                                                    scaled ? sceneHeight : height);
  }
  stats_.hidden = static_cast<int>(hiddenRects_.size());
  const float scenePixelScale = static_cast<float>(sceneHeight) / static_cast<float>(height);
  // A world standing still (paused: no time, no camera moving) draws what it drew the frame before:
  // with one camera drawing the screen's smaller picture, its pass is built first and printed, and
  // when the print is the last one the picture stands as it is.
  Camera* still = nullptr;
  bool standing = false;
  if (scaled && reuseStill_) {
    int screen = 0;
    for (Camera* c : cameras) {
      if (!c->targetTexture && ++screen == 1) still = c;
    }
    if (screen != 1) still = nullptr;
  }
  if (still) {
    stillPass_.veil = screenVeil;
    pixelScale_ = scenePixelScale;
    BuildCameraPass(*still, sceneWidth, sceneHeight, sceneWidth, sceneHeight, stillPass_);
    uint64_t print = 0;
    const bool printed = ScenePrint(stillPass_, print);
    standing = printed && sceneStands_ && print == scenePrint_;
    sceneStands_ = printed;
    scenePrint_ = print;
  } else {
    sceneStands_ = false;
  }
  stats_.sceneStill = standing;
  if (scaled && !standing) {
    // What no camera's viewport covers stays black, as on the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(black.r, black.g, black.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  bool screenDrawn = false;
  for (Camera* c : cameras) {
    if (cover.found && !c->targetTexture) continue;
    pass_.veil = c->targetTexture ? Vector4(0) : screenVeil;
    pixelScale_ = c->targetTexture || !scaled ? 1.0f : scenePixelScale;
    if (c == still) {
      if (!standing) RenderCamera(*c, sceneFramebuffer_, sceneWidth, sceneHeight, &stillPass_);
    } else if (scaled && !c->targetTexture) {
      RenderCamera(*c, sceneFramebuffer_, sceneWidth, sceneHeight);
    } else {
      RenderCamera(*c, framebuffer, width, height);
    }
    if (!c->targetTexture) screenDrawn = true;
  }
  pixelScale_ = 1;
  // The stretched picture and the UI over it need no depth.
  const uint32_t overlay = scaled && screenDrawn ? OverlayFramebuffer(framebuffer, width, height) : framebuffer;
  if (scaled && screenDrawn) StretchScene(overlay, width, height);
  veil_ = screenVeil;
  glBindFramebuffer(GL_FRAMEBUFFER, overlay);
  glViewport(0, 0, width, height);
  if (!screenDrawn) {
    // Nothing renders to the screen: black, as the usual engines show it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(black.r, black.g, black.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  if (!lists.empty()) {
    const Matrix4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const int viewport[4] = {0, 0, width, height};
    for (size_t i = cover.found ? cover.list : 0; i < lists.size(); ++i) {
      uiListAt_ = i;
      const uint32_t from = cover.found && i == cover.list ? cover.firstIndex : 0;
      if (veil.found && i == veil.list) {
        // Under the veil, mixed with it; the veil's own two triangles left out; over it, as they are.
        DrawUiList(*lists[i], pixels, viewport, from, veil.firstIndex);
        veil_ = Vector4(0);
        DrawUiList(*lists[i], pixels, viewport, veil.firstIndex + 6);
      } else {
        DrawUiList(*lists[i], pixels, viewport, from);
      }
    }
    uiListAt_ = kNoUiList;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  veil_ = Vector4(0);
}

bool GlRenderer::EnsureSceneTarget(int width, int height) {
  if (sceneFramebuffer_ && width == sceneWidth_ && height == sceneHeight_) return true;
  if (!sceneFramebuffer_) {
    glGenFramebuffers(1, &sceneFramebuffer_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  sceneWidth_ = width;
  sceneHeight_ = height;
  sceneStands_ = false;  // a new picture holds nothing yet
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  // Laid out blue, green, red, alpha (the unsized format takes the layout of the data given): the
  // software rasteriser stretches such a picture onto such a screen on its fast path.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  // Depth alone, as floats: the world uses no stencil, and the software rasteriser tests a plain
  // float depth with less work than one packed with stencil bits.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("renderer: no target for the screen at a render scale; drawing at full size");
    glDeleteFramebuffers(1, &sceneFramebuffer_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFramebuffer_ = sceneColor_ = sceneDepth_ = 0;
    SetRenderScale(1);
    return false;
  }
  return true;
}

uint32_t GlRenderer::OverlayFramebuffer(uint32_t framebuffer, int width, int height) {
  if (framebuffer == 0) return framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  GLint type = GL_NONE, name = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                        &type);
  if (type != GL_TEXTURE && type != GL_RENDERBUFFER) return framebuffer;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                        &name);
  // A name alone could be a deleted colour's reused one; the size tells a remade colour too.
  if (overlay_.id && overlay_.framebuffer == framebuffer && overlay_.type == type && overlay_.name == name &&
      overlay_.width == width && overlay_.height == height) {
    return overlay_.id;
  }
  if (!overlay_.id) glGenFramebuffers(1, &overlay_.id);
  glBindFramebuffer(GL_FRAMEBUFFER, overlay_.id);
  if (type == GL_TEXTURE) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(name), 0);
  } else {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, static_cast<GLuint>(name));
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &overlay_.id);
    overlay_ = {};
    return framebuffer;
  }
  overlay_ = {overlay_.id, framebuffer, type, name, width, height};
  return overlay_.id;
}

std::vector<PixelRect>::const_iterator GlRenderer::LargestHidden(const std::vector<PixelRect>& rects) {
  return std::max_element(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) {
    return a.width * a.height < b.width * b.height;
  });
}

void GlRenderer::StretchScene(uint32_t framebuffer, int width, int height) {
  // The whole picture, or around the largest rectangle that opaque UI will cover anyway: the bands
  // below, above, left and right of it, on whole screen pixels.
  std::vector<Vector4> rects{Vector4(0, 0, 1, 1)};
  const auto largest = LargestHidden(hiddenRects_);
  if (largest != hiddenRects_.end()) {
    const auto edge = [](int picture, int pictureSize, int screenSize, bool low) {
      const double at = static_cast<double>(picture) * screenSize / pictureSize;
      return static_cast<float>(low ? std::ceil(at) : std::floor(at)) / static_cast<float>(screenSize);
    };
    const float x0 = edge(largest->x, sceneWidth_, width, true);
    const float y0 = edge(largest->y, sceneHeight_, height, true);
    const float x1 = edge(largest->x + largest->width, sceneWidth_, width, false);
    const float y1 = edge(largest->y + largest->height, sceneHeight_, height, false);
    if (x0 < x1 && y0 < y1) {
      rects.clear();
      for (const Vector4& band : {Vector4(0, 0, 1, y0), Vector4(0, y1, 1, 1), Vector4(0, y0, x0, y1),
                                  Vector4(x1, y0, 1, y1)}) {
        if (band.x < band.z && band.y < band.w) rects.push_back(band);
      }
    }
  }
  if (rects.empty()) return;  // opaque UI covers the whole screen
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(stretch_);
  glUniform4fv(stretchRects_, static_cast<GLsizei>(rects.size()), glm::value_ptr(rects[0]));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(6 * rects.size()));
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  ++stats_.drawCalls;
}

void GlRenderer::RenderShadowMap() {
  if (!shadowTexture_) {
    shadowSize_ = kShadowMapSize;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    const GLint filter = shadow_.soft ? GL_LINEAR : GL_NEAREST;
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
  glUniformMatrix4fv(depth_.viewProj, 1, GL_FALSE, glm::value_ptr(shadow_.lightViewProj));
  for (const Renderer* r : shadow_.casters) {
    const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : &DefaultMaterial();
    const Mesh* mesh = PosedOrSourceMesh(*r);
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

void GlRenderer::BuildCameraPass(Camera& camera, int fullWidth, int fullHeight, int mainWidth, int mainHeight,
                                 PassState& pass) {
  const bool fitToTarget = !camera.targetTexture && (Screen::Width() != mainWidth || Screen::Height() != mainHeight);
  pass.hidden.clear();
  if (!camera.targetTexture) pass.hidden = hiddenRects_;
  FrameBuilder::BuildPass(camera, RenderWorld::Current(), RenderSettings::Current(), fullWidth, fullHeight,
                          fitToTarget, shadow_.on, pass);
  pass.stamp = ++passStamp_;
  stats_.culled += pass.culled + pass.roomCulled;
  stats_.hiddenCulled += pass.hiddenCulled;
}

void GlRenderer::RenderCamera(Camera& camera, uint32_t mainFramebuffer, int mainWidth, int mainHeight,
                              PassState* built) {
  int fullWidth = mainWidth, fullHeight = mainHeight;
  if (camera.targetTexture) {
    if (!EnsureRenderTarget(*camera.targetTexture)) return;
    fullWidth = camera.targetTexture->Width();
    fullHeight = camera.targetTexture->Height();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, mainFramebuffer);
  }
  ++stats_.cameras;

  PassState& pass = built ? *built : pass_;
  veil_ = pass.veil;
  // A clear colour under the veil, as the veil would leave it.
  const auto veiled = [&](const Color& c) {
    return Vector3(glm::mix(Vector3(c.r, c.g, c.b), Vector3(pass.veil), pass.veil.a));
  };
  if (!built) BuildCameraPass(camera, fullWidth, fullHeight, mainWidth, mainHeight, pass);
  const int x = pass.viewport.x, y = pass.viewport.y, w = pass.viewport.width, h = pass.viewport.height;
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);

  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: {
      const Vector3 c = veiled(camera.backgroundColor);
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Skybox: {
      // Below the horizon the sky is its horizon colour, which a clear gives for free; the
      // gradient is drawn only over the rows where the sky can rise above it.
      const Vector3 horizon = veiled(RenderSettings::Current().skyHorizon);
      glClearColor(horizon.r, horizon.g, horizon.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      if (pass.skyFrom < 1.0f) {
        const int skyY = y + static_cast<int>(std::floor(pass.skyFrom * static_cast<float>(h)));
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

  // Under the largest piece of opaque UI the depth is made nearest of all, so what is drawn across
  // its edge fails the depth test there and is not shaded.
  if (camera.clearFlags != CameraClearFlags::Nothing) {
    if (const auto largest = LargestHidden(pass.hidden); largest != pass.hidden.end()) {
      glScissor(largest->x, largest->y, largest->width, largest->height);
      glClearDepth(0);
      glClear(GL_DEPTH_BUFFER_BIT);
      glClearDepth(1);
      glScissor(x, y, w, h);
    }
  }
  if (shadow_.on) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
  }
  DrawSurfaces(pass.opaque, pass, false);
  DrawOutlines(pass);

  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawParticles(pass);
  DrawSurfaces(pass.blended, pass, true);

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

}  // namespace engine::gl
