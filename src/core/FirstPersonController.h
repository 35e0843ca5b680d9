// The player's first-person input: walking with WASD/arrows (or a left-thumb stick in touch mode,
// or a gamepad's left stick) and looking with the mouse (held right button), a drag on the right
// half of the screen or the pad's right stick, at the speed and direction the settings ask for.
// It also gives the player's view the settings' field of view.
// CanControl gates both; the HUD turns it off during camera focus shots. While the game is frozen
// (time scale 0: paused, a day's outcome shown) the view does not turn either.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace engine {
class Rigidbody;
}

class FirstPersonController : public engine::Behaviour {
  ENGINE_TYPE(FirstPersonController, engine::Behaviour)

 public:
  bool CanControl = true;
  float walkSpeed = 3.0f;
  float runSpeed = 5.0f;
  float lookSensitivity = 0.15f;  // degrees per pixel of mouse or finger movement
  float minPitch = -70.0f;
  float maxPitch = 75.0f;
  // The node that pitches (the camera's parent); the body itself yaws.
  engine::Ref<engine::Transform> cameraRoot;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // The walking direction asked for this frame, in the body's local x (right) and z (forward).
  engine::Vector2 MoveInput() const { return move_; }
  // The touch stick: whether a thumb holds it, and where (screen pixels) that thumb landed.
  bool StickHeld() const { return stickFinger_ >= 0; }
  engine::Vector2 StickOrigin() const { return stickOrigin_; }
  // Screen pixels from the landing point for a full-speed walk.
  static constexpr float kStickRadius = 80.0f;
  // Degrees per second of the pad's right stick at full tilt (times the look speed setting).
  static constexpr float kPadLookSpeed = 150.0f;
  float Pitch() const { return pitch_; }
  // Looks by the given degrees (used by the touch look and the automated player).
  void Look(float yawDegrees, float pitchDegrees);

  static void Reflect(engine::TypeBuilder<FirstPersonController>& t);

 private:
  void ReadTouches();
  // Looks by mouse, finger or stick movement already turned into degrees (x right, y up).
  void LookBy(engine::Vector2 degrees);
  void ApplyFieldOfView();
  engine::Vector2 move_{0, 0};
  bool running_ = false;
  float pitch_ = 0;
  int stickFinger_ = -1;
  engine::Vector2 stickOrigin_{0, 0};
  int lookFinger_ = -1;
};
