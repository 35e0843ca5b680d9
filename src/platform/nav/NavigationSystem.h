// The world's navigation: the current navigation mesh and the crowd that moves every NavMeshAgent
// over it. Once a frame, after Update, the agents' paths are planned and followed, with local
// avoidance between agents; each agent's node then stands where the crowd put it. With
// `--physics-debug` the mesh's polygons and the agents' paths are drawn.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/WorldSystem.h"

class dtCrowd;

namespace engine {

class NavMesh;
class NavMeshAgent;

class NavigationSystem final : public WorldSystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;
  static NavigationSystem& Current();

  // After the animators, so agents follow this frame's moves of the nodes they sit on.
  int Order() const override { return 100; }
  void OnAfterUpdate() override;
  void OnLateUpdate() override;
  void OnObjectDestroyed(Object& object) override;

  // Makes `mesh` the world's mesh (owned by `owner`); every agent joins the new crowd.
  void SetMesh(std::shared_ptr<NavMesh> mesh, const Object* owner);
  // Forgets the mesh if `owner` set it.
  void ClearMesh(const Object* owner);
  const NavMesh* Mesh() const { return mesh_.get(); }

  // Advances the crowd by `dt` seconds now (the frame pass calls it with the scaled frame time).
  void Step(float dt);

  // For NavMeshAgent.
  void Add(NavMeshAgent* agent);
  void Remove(NavMeshAgent* agent);
  dtCrowd* Crowd() const { return crowd_; }

 private:
  void Rebuild();
  std::shared_ptr<NavMesh> mesh_;
  const Object* owner_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
