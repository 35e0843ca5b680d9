// A path of waypoints as scene data: the listed nodes in order, or, when none are listed, the
// object's own children in order. Path followers read the points every frame, so moving a node
// moves the path. Drawn with --physics-debug.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace engine {

class WaypointPath : public Behaviour {
  ENGINE_TYPE(WaypointPath, Behaviour)

 public:
  // Explicit waypoints; empty means "my children, in order".
  std::vector<Ref<Transform>> waypoints;
  Color debugColor{1.0f, 0.75f, 0.1f, 1.0f};

  // Number of waypoints that exist now (destroyed nodes are skipped).
  int Count() const;
  // World position of waypoint i (0 <= i < Count()).
  Vector3 Point(int i) const;
  std::vector<Vector3> Points() const;
  // Sum of the straight segments between consecutive waypoints.
  float Length() const;

  void LateUpdate() override;
  static void Reflect(TypeBuilder<WaypointPath>& t);

 private:
  std::vector<const Transform*> Nodes() const;
};

}  // namespace engine
