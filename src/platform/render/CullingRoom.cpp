// Room boxes in world space and the room's registration with the render registry.
#include "platform/render/CullingRoom.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

#include <glm/glm.hpp>

namespace engine {
namespace {

// Computes world-space boxes for rooms and their openings, and enlists a room with the current
// RenderWorld while it is enabled. Both boxes go through one helper, which returns the
// axis-aligned box around the transformed one. They are worked out on each call, so they follow
// the object's transform.
Bounds ToWorld(const Matrix4& m, const Vector3& center, const Vector3& size) {
  const Vector3 c = Vector3(m * Vector4(center, 1));
  const glm::mat3 linear(m);
  Vector3 extents(0);
  // Each axis adds its half length's reach along world x, y and z: a 2 by 2 square turned 45
  // degrees reaches 0.707 + 0.707 = 1.414.
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(linear[axis]) * (std::abs(size[axis]) * 0.5f);
  return {c, extents};
}

}  // namespace

void RoomOpening::Reflect(TypeBuilder<RoomOpening>& t) {
  t.Field("center", &RoomOpening::center).Field("size", &RoomOpening::size);
}

Bounds CullingRoom::WorldBox() const { return ToWorld(GetTransform().LocalToWorldMatrix(), center, size); }

Bounds CullingRoom::WorldOpening(const RoomOpening& opening) const {
  return ToWorld(GetTransform().LocalToWorldMatrix(), opening.center, opening.size);
}

void CullingRoom::OnEnable() { RenderWorld::Current().Add(this); }
void CullingRoom::OnDisable() { RenderWorld::Current().Remove(this); }

void CullingRoom::Reflect(TypeBuilder<CullingRoom>& t) {
  t.Field("center", &CullingRoom::center).Field("size", &CullingRoom::size).Field("openings", &CullingRoom::openings);
}

}  // namespace engine

BC_REGISTER(engine::CullingRoom)
