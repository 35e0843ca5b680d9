// A virtual camera: one framing of the scene that the camera brain may show. The live one of highest
// priority is on screen; switching cameras on and off or changing priorities is how the game cuts.
#pragma once

#include "platform/camera/CameraState.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class VirtualCamera : public Behaviour {
  ENGINE_TYPE(VirtualCamera, Behaviour)

 public:
  // Higher wins. Read at every brain update, so a change shows on the next one.
  int priority = 10;
  // With a follow target the camera stands at the target plus `followOffset` (in the target's own
  // axes, so "behind" stays behind as it turns); without one, at its own position.
  Ref<Transform> follow;
  // With a look-at target the camera faces the target's position plus `lookAtOffset` (world axes:
  // a raise to aim at a face rather than feet); without one it keeps its own rotation.
  Ref<Transform> lookAt;
  float fieldOfView = 60.0f;  // vertical, degrees
  Vector3 followOffset{0, 0, 0};
  Vector3 lookAtOffset{0, 0, 0};
  // Seconds the camera takes to close most (99%) of the gap to a moved follow target; 0 sticks to it.
  float followDamping = 0;

  // Active in the hierarchy and enabled: only live cameras can be shown.
  bool IsLive() const { return IsActiveAndEnabled(); }
  // The view this camera asked for at the camera system's last update (its own pose before the first).
  CameraState State() const;

  // Called by the camera system once per brain update for every live camera. Moves the camera's
  // own Transform to follow and face its targets, so it reads where the camera really is.
  void UpdateState(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<VirtualCamera>& t);

 private:
  CameraState state_;
  bool hasState_ = false;  // false until the first update after going live: damping starts from there
};

}  // namespace engine
