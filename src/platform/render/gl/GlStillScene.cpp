// A print of everything a screen camera's pass draws, so that a world standing still (the pause
// stops time and the camera) is not drawn again: its smaller picture from the frame before is
// stretched as it stands.
#include "platform/render/gl/GlRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"

#include <cstring>
#include <type_traits>

namespace engine::gl {
namespace {

// FNV-1a over 64-bit words: quick, and for telling one frame from the next a 64-bit print is plenty.
class Print {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    uint64_t tail = size;
    for (size_t i = 0; i < size; ++i) tail = (tail << 8) | p[i];
    Mix(tail);
  }
  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&value, sizeof value);
  }
  template <typename T>
  void AddAll(const std::vector<T>& values) {
    Add(values.size());
    if (!values.empty()) Bytes(values.data(), values.size() * sizeof(T));
  }
  void Add(const std::shared_ptr<Texture>& texture) {
    Add(texture.get());
    if (texture) Add(texture->version);
  }
  uint64_t Value() const { return hash_; }

 private:
  void Mix(uint64_t word) { hash_ = (hash_ ^ word) * 0x100000001b3ull; }
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

bool GlRenderer::ScenePrint(const PassState& pass, uint64_t& print) const {
  // What the print cannot see: a shadow map drawn this frame, lines that come and go, and a
  // picture another camera draws into a texture every frame.
  if (shadow_.on) return false;
  if (DebugDraw::Enabled() && !DebugDraw::Lines().empty()) return false;
  Print p;
  p.Add(sceneWidth_);
  p.Add(sceneHeight_);
  p.Add(static_cast<int>(CurrentRenderQuality()));
  p.Add(pixelScale_);
  p.Add(pass.camera);
  p.Add(pass.camera->clearFlags);
  p.Add(pass.camera->backgroundColor);
  p.Add(pass.viewport);
  p.Add(pass.viewProj);
  p.Add(pass.cameraPos);
  p.Add(pass.cameraRight);
  p.Add(pass.cameraUp);
  p.Add(pass.cullingMask);
  // Floats and one int, with no padding between them to hold stray bytes.
  static_assert(sizeof(PassLighting) == 6 * sizeof(Vector3) + sizeof(int) +
                                            PassLighting::kMaxPoints * (sizeof(Vector4) + sizeof(Vector3)));
  p.Add(pass.lighting);
  p.Add(pass.skyFrom);
  p.Add(pass.veil);
  p.AddAll(pass.hidden);
  const RenderSettings& settings = RenderSettings::Current();
  p.Add(settings.skyTop);
  p.Add(settings.skyHorizon);
  p.Add(settings.ambientGround);
  p.Add(settings.toneMapping);

  for (const std::vector<DrawItem>* items : {&pass.opaque, &pass.blended}) {
    p.Add(items->size());
    for (const DrawItem& item : *items) {
      p.Add(item.renderer);
      p.Add(item.flags);
      p.Add(*item.model);
      p.Add(item.renderer->tint);
      p.Add(item.mesh);
      p.Add(item.mesh->Version());
      const Material& m = *item.material;
      p.Add(item.material);
      p.Add(m.GetColor());
      p.Add(m.Emission());
      p.Add(m.Mode());
      p.Add(m.DoubleSided());
      if (item.flags & kSurfaceTextured) {
        if (m.MainTexture() && m.MainTexture()->gpuRendered) return false;
        p.Add(m.MainTexture());
      }
      if (item.flags & kSurfaceSkinned) {
        p.AddAll(static_cast<const SkinnedMeshRenderer*>(item.renderer)->SkinningPalette());
      }
    }
  }

  for (const Outline* o : RenderWorld::Current().Outlines()) {
    if (o->width <= 0 || o->color.a <= 0) continue;
    if (!(pass.cullingMask & (1u << o->GetGameObject().Layer()))) continue;
    p.Add(o);
    p.Add(o->width);
    p.Add(o->color);
    for (Renderer* r : o->Targets()) {
      const Mesh* mesh = PosedOrSourceMesh(*r);
      p.Add(r);
      p.Add(r->GetTransform().LocalToWorldMatrix());
      p.Add(mesh);
      p.Add(mesh->Version());
    }
  }

  for (const ParticleSystem* ps : RenderWorld::Current().ParticleSystems()) {
    if (ps->ParticleCount() == 0) continue;
    if (!(pass.cullingMask & (1u << ps->GetGameObject().Layer()))) continue;
    p.Add(ps);
    p.Add(ps->additive);
    p.Add(ps->texture);
    for (const ParticleSystem::Particle& particle : ps->Particles()) {
      Vector3 corners[4];
      ps->QuadCorners(particle, pass.cameraRight, pass.cameraUp, corners);
      p.Add(corners);
      p.Add(ps->SizeOf(particle));
      p.Add(ps->ColorOf(particle));
    }
  }

  for (const UiDrawList* list : UiRenderQueue::Lists()) {
    if (!list || !list->worldSpace) continue;
    p.Add(list);
    p.Add(list->canvasToWorld);
    p.AddAll(list->vertices);
    p.AddAll(list->indices);
    for (const UiDrawCommand& c : list->commands) {
      p.Add(c.texture);
      p.Add(c.firstIndex);
      p.Add(c.indexCount);
      p.Add(c.clipRect);
    }
  }
  print = p.Value();
  return true;
}

}  // namespace engine::gl
