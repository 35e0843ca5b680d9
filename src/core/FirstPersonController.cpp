// First-person walking and looking.
#include "core/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/EventSystem.h"
#include "shell/GameSettings.h"

using namespace engine;

// Turns keys, mouse, touches and gamepad into one walking direction and a stream of look turns.
// Update gathers the input each frame and turns the view at once; the walk is only stored in move_
// and running_, and FixedUpdate applies it to the body. Yaw turns the body itself, while pitch is
// kept in pitch_ and written to cameraRoot.
void FirstPersonController::Reflect(TypeBuilder<FirstPersonController>& t) {
  t.Field("CanControl", &FirstPersonController::CanControl)
      .Field("walkSpeed", &FirstPersonController::walkSpeed)
      .Field("runSpeed", &FirstPersonController::runSpeed)
      .Field("lookSensitivity", &FirstPersonController::lookSensitivity)
      .Field("minPitch", &FirstPersonController::minPitch)
      .Field("maxPitch", &FirstPersonController::maxPitch)
      .Field("cameraRoot", &FirstPersonController::cameraRoot);
}

void FirstPersonController::Start() {
  if (Transform* root = cameraRoot.Get()) {
    float x = root->LocalEulerAngles().x;
    // Brings the angle into -180 to 180 so that the pitch limits work: 350 becomes -10, which
    // would otherwise be clamped to maxPitch.
    pitch_ = x > 180 ? x - 360 : x;
  }
}

void FirstPersonController::Look(float yawDegrees, float pitchDegrees) {
  GetTransform().Rotate({0, yawDegrees, 0}, Space::World);
  // The clamp acts on the running total, so pushing against a limit stores up nothing: from 70, a
  // turn of 10 stops at 75, and turning back responds at once.
  pitch_ = std::clamp(pitch_ + pitchDegrees, minPitch, maxPitch);
  if (Transform* root = cameraRoot.Get()) root->SetLocalEulerAngles({pitch_, 0, 0});
}

void FirstPersonController::LookBy(Vector2 degrees) {
  // The player's speed and direction: x turns, y pitches (up looks up unless inverted).
  const float scale = GameSettings::LookScale();
  // A positive pitch angle looks down, so upward movement is negated unless the player inverts it.
  const float pitchSign = GameSettings::InvertLook() ? 1.0f : -1.0f;
  Look(degrees.x * scale, pitchSign * degrees.y * scale);
}

void FirstPersonController::ApplyFieldOfView() {
  Transform* root = cameraRoot.Get();
  VirtualCamera* view = root ? root->GetGameObject().GetComponentInChildren<VirtualCamera>(true) : nullptr;
  if (view) view->fieldOfView = static_cast<float>(GameSettings::Get(GameSettings::Setting::FieldOfView));
}

void FirstPersonController::ReadTouches() {
  // Phone-style: a thumb on the left half walks (offset from where it landed, kStickRadius is full speed),
  // a finger on the right half looks.
  const float half = Screen::Width() * 0.5f;
  for (const Touch& t : Input::Touches()) {
    if (t.phase == TouchPhase::Began) {
      // A finger that lands on the UI is given no role, so its later movement neither walks nor
      // looks.
      if (EventSystem::IsPointerOverUI(t.fingerId)) continue;
      if (t.position.x < half && stickFinger_ < 0) {
        stickFinger_ = t.fingerId;
        stickOrigin_ = t.position;
      } else if (t.position.x >= half && lookFinger_ < 0) {
        lookFinger_ = t.fingerId;
      }
    }
    const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (t.fingerId == stickFinger_) {
      // With a radius of 80, a thumb 40 pixels to the right gives 0.5; at 160 pixels the 2 is cut
      // back to length 1.
      Vector2 offset = (t.position - stickOrigin_) / kStickRadius;
      if (glm::length(offset) > 1) offset = glm::normalize(offset);
      move_ = ending ? Vector2(0, 0) : offset;
      if (ending) stickFinger_ = -1;
    } else if (t.fingerId == lookFinger_) {
      if (t.phase == TouchPhase::Moved) LookBy(t.deltaPosition * lookSensitivity);
      if (ending) lookFinger_ = -1;
    }
  }
}

void FirstPersonController::Update() {
  // Runs before the control check, so a changed setting shows even while the game is frozen.
  ApplyFieldOfView();
  // Off, or the game frozen (paused, a day's outcome on screen): nothing walks or turns, and
  // fingers already down start afresh when play resumes.
  if (!CanControl || Time::TimeScale() == 0) {
    move_ = {0, 0};
    stickFinger_ = lookFinger_ = -1;
    return;
  }
  if (Input::MouseAsTouch() || Input::TouchCount() > 0) {
    ReadTouches();
  }
  // Keys count only while no thumb holds the stick. This also overwrites the last frame's
  // direction, so released keys stop the walk.
  if (stickFinger_ < 0) move_ = {Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
  // The pad's left stick walks (whichever asks for more wins), its right stick looks.
  const Vector2 stick(Input::GetGamepadAxis(GamepadAxis::LeftX), Input::GetGamepadAxis(GamepadAxis::LeftY));
  if (glm::length(stick) > glm::length(move_)) move_ = stick;
  const Vector2 look(Input::GetGamepadAxis(GamepadAxis::RightX), Input::GetGamepadAxis(GamepadAxis::RightY));
  // A held stick is a rate and needs the frame time, while mouse and finger deltas are already
  // distances. Half tilt for 1/60 s gives 0.5 * 150 / 60 = 1.25 degrees, before the look setting.
  if (look != Vector2(0, 0)) LookBy(look * (kPadLookSpeed * Time::DeltaTime()));
  // Keeps diagonals no faster than straight walking: (1, 1) becomes about (0.71, 0.71).
  if (glm::length(move_) > 1) move_ = glm::normalize(move_);
  running_ = Input::GetButton("Run") || Input::GetGamepadButton(GamepadButton::LeftStick);
  // Movement of the press frame itself happened before the button went down.
  if (!Input::MouseAsTouch() && Input::GetMouseButton(1) && !Input::GetMouseButtonDown(1)) {
    const Vector2 d = Input::MouseDelta();
    LookBy(d * lookSensitivity);
  }
}

void FirstPersonController::FixedUpdate() {
  const float speed = running_ ? runSpeed : walkSpeed;
  const Transform& t = GetTransform();
  Vector3 forward = t.Forward();
  forward.y = 0;
  // Flattening shortens the vector, so it is scaled back to length 1; a body facing straight up or
  // down falls back to world z.
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vector3(0, 0, 1);
  // Forward turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0).
  const Vector3 right(forward.z, 0, -forward.x);
  const Vector3 wish = (right * move_.x + forward * move_.y) * speed;
  if (Rigidbody* body = GetComponent<Rigidbody>(); body && !body->IsKinematic()) {
    const Vector3 v = body->Velocity();
    // The vertical speed is kept so that falling goes on; the horizontal speed is replaced, so no
    // input stops the body at once.
    body->SetVelocity({wish.x, v.y, wish.z});
  } else {
    GetTransform().SetPosition(t.Position() + wish * Time::DeltaTime());
  }
}

BC_REGISTER(FirstPersonController)
