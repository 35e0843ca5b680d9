// Facing the main camera.
#include "platform/render/FaceCamera.h"

#include "platform/core/Math.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace engine {

// Points the object's +z along the line from the main camera to it, and leaves the rotation alone
// when there is no main camera.
void FaceCamera::LateUpdate() {
  const Camera* cam = Camera::Main();
  if (!cam) return;
  Vector3 d = GetTransform().Position() - cam->GetTransform().Position();
  if (upright) d.y = 0;
  // Straight above or below the camera, an upright d has almost no length to normalise.
  if (glm::length(d) < 1e-4f) return;
  GetTransform().SetRotation(math::LookRotation(glm::normalize(d)));
}

void FaceCamera::Reflect(TypeBuilder<FaceCamera>& t) { t.Field("upright", &FaceCamera::upright); }

}  // namespace engine

BC_REGISTER(engine::FaceCamera)
