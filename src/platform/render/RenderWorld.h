// The world's registry of what the renderer draws: renderers, lights, particle systems, outlines
// and culling rooms add themselves while they are enabled on active objects, so a frame never has
// to search the scene. Also resets the lighting settings for each new world and drops the frame's debug lines.
#pragma once

#include "platform/core/WorldSystem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class World;
class Renderer;
class Light;
class ParticleSystem;
class Outline;
class CullingRoom;

class RenderWorld final : public WorldSystem {
 public:
  RenderWorld();
  // The current world's registry (made on first use).
  static RenderWorld& Current();

  int Order() const override { return -900; }
  // Lines from last frame are gone before this frame's code adds new ones.
  void OnFrameBegin() override;
  void OnObjectDestroyed(Object& object) override;

  void Add(Renderer* r) { AddUnique(renderers_, r); }
  void Remove(Renderer* r) { RemoveOne(renderers_, r); }
  void Add(Light* l) { AddUnique(lights_, l); }
  void Remove(Light* l) { RemoveOne(lights_, l); }
  void Add(ParticleSystem* p) { AddUnique(particles_, p); }
  void Remove(ParticleSystem* p) { RemoveOne(particles_, p); }
  void Add(Outline* o) { AddUnique(outlines_, o); }
  void Remove(Outline* o) { RemoveOne(outlines_, o); }
  void Add(CullingRoom* r) { AddUnique(rooms_, r); }
  void Remove(CullingRoom* r) { RemoveOne(rooms_, r); }

  // In the order they were enabled.
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
  const std::vector<Outline*>& Outlines() const { return outlines_; }
  const std::vector<CullingRoom*>& Rooms() const { return rooms_; }
  // The brightest enabled directional light, or null.
  Light* Sun() const;
  // Seeds for particle systems in the order they wake: each world replays its effects the same
  // way whatever ran before it in the process.
  uint32_t NextParticleSeed() { return 0x9e3779b9u + 7919u * particleSeeds_++; }

 private:
  template <class T>
  static void AddUnique(std::vector<T*>& list, T* item) {
    for (T* t : list) {
      if (t == item) return;
    }
    list.push_back(item);
  }
  template <class T>
  static void RemoveOne(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == item) {
        list.erase(list.begin() + static_cast<long>(i));
        return;
      }
    }
  }
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Outline*> outlines_;
  std::vector<CullingRoom*> rooms_;
  uint32_t particleSeeds_ = 0;
};

}  // namespace engine
