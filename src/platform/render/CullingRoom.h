// A room whose walls hide the world outside it, and it from the world: from a camera inside the
// room, what lies wholly outside shows only through the room's openings (a doorway, the windows),
// and from a camera outside, what lies wholly inside shows only through them too. The frame builder
// leaves out what no opening can show; things that cross the room's box are always drawn.
//
// The room's box should run through its walls (between their inner and outer faces), its floor and
// its ceiling, and everything on that box but the openings must be opaque: walls, floor, roof.
// An opening is a box across the wall it pierces, as thick as the wall.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Mesh.h"

#include <vector>

namespace engine {

struct RoomOpening {
  ENGINE_RECORD(RoomOpening)
  Vector3 center{0, 0, 0};  // in the room object's space
  Vector3 size{1, 1, 1};
  static void Reflect(TypeBuilder<RoomOpening>& t);
};

class CullingRoom : public Behaviour {
  ENGINE_TYPE(CullingRoom, Behaviour)

 public:
  Vector3 center{0, 0, 0};  // the room's box in the object's space
  Vector3 size{1, 1, 1};
  std::vector<RoomOpening> openings;

  // The box in world space (around the turned box when the object is turned).
  Bounds WorldBox() const;
  Bounds WorldOpening(const RoomOpening& opening) const;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<CullingRoom>& t);
};

}  // namespace engine
