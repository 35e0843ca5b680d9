// Turns its object each frame to face the way the main camera looks at it, upright (about the
// vertical axis only) unless `upright` is off: a sign or a bar in the world that always reads from
// the camera. The object's +z points away from the camera, so its +x is the viewer's right and
// what it shows the viewer sits on its -z side.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace engine {

class FaceCamera : public Behaviour {
  ENGINE_TYPE(FaceCamera, Behaviour)

 public:
  bool upright = true;

  void LateUpdate() override;
  static void Reflect(TypeBuilder<FaceCamera>& t);
};

}  // namespace engine
