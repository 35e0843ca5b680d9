// SpoonCircularHandler: stirring round the bowl.
#include "pizza/SpoonCircularHandler.h"

#include <cmath>

#include "platform/core/Registrar.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace engine;

// Keeps a dragged spoon on a circle around the bowl and eases it home when released. Update turns
// the pointer into a world point and FollowPointer projects that onto the circle; Start must have
// stored initPos first.
void SpoonCircularHandler::Update() {
  Transform& t = GetTransform();
  if (!isDragging) {
    // Halves the remaining distance each frame: 8 units, then 4, then 2.
    t.SetPosition(t.Position() + (initPos - t.Position()) * 0.5f);
    return;
  }
  Camera* cam = Camera::Main();
  Transform* centre = centerPoint.Get();
  if (!cam || !centre) return;
  // The finger that pressed it, or the mouse.
  const Vector3 pointer = Input::TouchCount() > 0 ? Vector3(Input::GetTouch(0).position, 0) : Input::MousePosition();
  // Seen from above, the height difference is the distance to the bowl's plane: camera at 10 and
  // centre at 2 give 8.
  const float depth = cam->GetTransform().Position().y - centre->Position().y;
  FollowPointer(cam->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, depth)));
}

void SpoonCircularHandler::FollowPointer(const Vector3& pointerWorld) {
  Transform* centre = centerPoint.Get();
  if (!centre) return;
  Transform& t = GetTransform();
  const Vector3 c = centre->Position();
  Vector3 dir = pointerWorld - c;
  const float len = glm::length(dir);
  // A pointer exactly on the centre gives a zero direction instead of a division by zero.
  dir = len > 0 ? dir / len : Vector3(0);
  t.SetPosition(Vector3(c.x + dir.x * radius, t.Position().y, c.z + dir.z * radius));
  float dx = c.x - t.Position().x;
  float dz = c.z - t.Position().z;
  const float flat = std::sqrt(dx * dx + dz * dz);
  if (flat < 0.00001f) {
    dx = dz = 0;
  } else {
    dx /= flat;
    dz /= flat;
  }
  // An offset to the centre of (0, 1) gives yaw 0, and (1, 0) gives 90.
  const float yaw = 90.0f - std::atan2(dz, dx) * 57.29578f;
  t.SetEulerAngles(Vector3(0, yaw, 0));
}

void SpoonCircularHandler::Reflect(TypeBuilder<SpoonCircularHandler>& t) {
  t.Field("centerPoint", &SpoonCircularHandler::centerPoint)
      .Field("radius", &SpoonCircularHandler::radius)
      .Field("isDragging", &SpoonCircularHandler::isDragging);
}

BC_REGISTER(SpoonCircularHandler)
