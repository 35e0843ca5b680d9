/*
 * Registers the obstacle component and exposes its box, center and size, as reflected fields.
 */
#include "platform/nav/NavMeshObstacle.h"

#include "platform/core/Registrar.h"

namespace engine {

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& t) {
  t.Field("center", &NavMeshObstacle::center).Field("size", &NavMeshObstacle::size);
}

}  // namespace engine

BC_REGISTER(engine::NavMeshObstacle)
