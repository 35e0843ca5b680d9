// Bakes the world's navigation mesh when its scene starts: the solid box colliders of the loaded
// scenes (static ones and kinematic bodies; triggers and moving bodies are left out) whose layer is
// in `layerMask` and whose box lies within `size` around `center` (a zero size takes everything)
// are voxelised for an agent of the given size, with every NavMeshObstacle box. The mesh serves every
// NavMeshAgent of the world.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/nav/NavMesh.h"

namespace engine {

class NavMeshSurface : public Behaviour {
  ENGINE_TYPE(NavMeshSurface, Behaviour)

 public:
  float agentRadius = 0.35f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.15f;
  float cellHeight = 0.1f;
  uint32_t layerMask = 0xffffffffu;
  // World-space box of the geometry taken; a zero size means all of it.
  Vector3 center{0, 0, 0};
  Vector3 size{0, 0, 0};
  bool buildOnStart = true;

  // Collects the geometry and rebuilds; the world's agents move onto the new mesh. Returns false
  // (with a warning) when nothing walkable came out.
  bool Build();
  // The same, for scene events.
  void BuildNavMesh() { Build(); }
  // The last build's result (null before the first).
  const NavMesh* Mesh() const { return mesh_.get(); }

  void Start() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<NavMeshSurface>& t);

 private:
  std::shared_ptr<NavMesh> mesh_;
};

}  // namespace engine
