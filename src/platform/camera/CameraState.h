// A view of the scene as the camera system passes it around: where the camera stands, where it
// looks and how wide its lens is. Virtual cameras produce one each update; the brain shows one.
#pragma once

#include "platform/core/Math.h"

namespace engine {

struct CameraState {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;  // vertical, degrees
};

// The view `weight` of the way from `from` to `to` (0 gives `from`, 1 gives `to`); the rotation
// turns the shorter way round.
inline CameraState LerpCameraState(const CameraState& from, const CameraState& to, float weight) {
  CameraState out;
  out.position = from.position + (to.position - from.position) * weight;
  out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, weight));
  out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight;
  return out;
}

}  // namespace engine
