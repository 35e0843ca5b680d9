// A box the navigation mesh keeps agents out of, without being a physical wall: a delivery pallet
// that boxes are stacked on, a spot where people stand. Taken into the next NavMeshSurface build
// like a solid box collider of this size (in the object's local space).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class NavMeshObstacle : public Behaviour {
  ENGINE_TYPE(NavMeshObstacle, Behaviour)

 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  static void Reflect(TypeBuilder<NavMeshObstacle>& t);
};

}  // namespace engine
