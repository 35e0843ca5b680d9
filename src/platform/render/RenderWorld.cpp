// The render registry of a world.
#include "platform/render/RenderWorld.h"

#include "platform/core/World.h"
#include "platform/render/CullingRoom.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Light.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace engine {

// Holds plain, non-owning pointers to the components to draw and picks the sun from its lights.
// Renderers enter through Add in OnEnable and leave through Remove in OnDisable; OnObjectDestroyed
// takes out what is still listed, so no destroyed component stays behind as a dangling pointer.
// Creating a registry also resets the lighting settings.
RenderWorld::RenderWorld() { RenderSettings::ResetToDefaults(); }

RenderWorld& RenderWorld::Current() { return World::Current().GetSystem<RenderWorld>(); }

void RenderWorld::OnFrameBegin() { DebugDraw::Clear(); }

void RenderWorld::OnObjectDestroyed(Object& object) {
  // Normally gone already through OnDisable; this covers components that never got it.
  if (auto* r = dynamic_cast<Renderer*>(&object)) Remove(r);
  if (auto* l = dynamic_cast<Light*>(&object)) Remove(l);
  if (auto* p = dynamic_cast<ParticleSystem*>(&object)) Remove(p);
  if (auto* o = dynamic_cast<Outline*>(&object)) Remove(o);
  if (auto* r = dynamic_cast<CullingRoom*>(&object)) Remove(r);
}

Light* RenderWorld::Sun() const {
  Light* best = nullptr;
  for (Light* l : lights_) {
    if (l->type != LightType::Directional) continue;
    // The strict comparison keeps the earlier light on a tie: intensities 1, 2, 2 pick the second
    // light.
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

}  // namespace engine
