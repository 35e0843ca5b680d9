// DragSpoonInsideGlass: stirring within the glass.
#include "pizza/DragSpoonInsideGlass.h"

#include <cmath>

#include "platform/core/Registrar.h"
#include "platform/input/Input.h"

using namespace engine;

// Moves the spoon while it is pressed: the pointer is projected to the glass centre's depth,
// limited to maxRadius and applied as the spoon's position. Nothing moves until both the camera
// and glassCenter are set.
void DragSpoonInsideGlass::Start() { mainCamera = Ref<Camera>(Camera::Main()); }

void DragSpoonInsideGlass::Update() {
  if (!isDragging) return;
  Camera* cam = mainCamera.Get();
  Transform* centre = glassCenter.Get();
  if (!cam || !centre) return;
  // The finger that pressed it, or the mouse.
  const Vector3 pointer = Input::TouchCount() > 0 ? Vector3(Input::GetTouch(0).position, 0) : Input::MousePosition();
  // ScreenToWorldPoint needs a distance from the camera, here measured along Z alone.
  const float depth = std::fabs(cam->GetTransform().Position().z - centre->Position().z);
  const Vector3 point = cam->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, depth));
  Vector3 offset = point - centre->Position();
  const float length = glm::length(offset);
  // With maxRadius 0.3, an offset of length 0.6 is halved and lands on the rim, keeping its
  // direction. Testing length > 0 keeps zero out of the division.
  if (length > maxRadius && length > 0) offset *= maxRadius / length;
  GetTransform().SetPosition(centre->Position() + offset);
  GetTransform().LookAt(centre->Position());
}

void DragSpoonInsideGlass::Reflect(TypeBuilder<DragSpoonInsideGlass>& t) {
  t.Field("glassCenter", &DragSpoonInsideGlass::glassCenter)
      .Field("maxRadius", &DragSpoonInsideGlass::maxRadius)
      .Field("isDragging", &DragSpoonInsideGlass::isDragging);
}

BC_REGISTER(DragSpoonInsideGlass)
