// The per-frame input state game code reads: touches with phases, the mouse, keys, a gamepad,
// virtual axes and buttons. Filled at the start of each frame from events queued by the window
// backend or by scripted input (tests, the automated player); both go through the same queue. The
// state is the current world's own (see Services): a new world starts with nothing held, no pad,
// the default walking keys and the mouse as a mouse.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are in pixels with the origin at the bottom-left corner of the screen.
// The buttons and axes of a game controller, named by their place on the pad (A is the lower face
// button, Y the upper one).
enum class GamepadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
  DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
// Sticks read -1..1 with up and right positive; triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// What the player last played with: keys and mouse, a touch screen, or a gamepad. Prompts and
// focus highlights follow it.
enum class InputDevice { KeyboardMouse, Touch, Gamepad };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  float deltaTime = 0;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  static int TouchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();

  static Vector3 MousePosition();  // z is 0
  static Vector2 MouseDelta();
  static Vector2 MouseScrollDelta();
  static bool MousePresent();
  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();

  // "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W, down/up arrows), smoothed towards
  // -1..1; "Mouse X" / "Mouse Y" are the mouse movement of the frame (scaled). Unknown names read 0.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  // "Jump" (space) and "Run" (left shift).
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  // Gamepad: true while at least one is plugged in. Every connected pad feeds the same state.
  static bool GamepadConnected();
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
  // The axis with the dead zone taken out (sticks: a radial zone of kStickDeadZone, rescaled so
  // the value still reaches 1).
  static float GetGamepadAxis(GamepadAxis axis);
  static constexpr float kStickDeadZone = 0.2f;
  static InputDevice LastDevice();

  // The keys of the "Horizontal" and "Vertical" axes besides the arrows (default A/D and S/W);
  // the settings' key rebinding changes them.
  static void SetAxisKeys(KeyCode left, KeyCode right, KeyCode back, KeyCode forward);

  // When on, the mouse acts as the first touch (phone-style play on a desktop: `--touch`).
  static void SetMouseAsTouch(bool on);
  static bool MouseAsTouch();

  // --- event queue: the backend and scripted input call these between frames -------------------
  static void QueueMouseMove(Vector2 position);
  static void QueueMouseButton(int button, bool down);
  static void QueueScroll(Vector2 delta);
  static void QueueKey(KeyCode key, bool down);
  static void QueueTouchDown(int fingerId, Vector2 position);
  static void QueueTouchMove(int fingerId, Vector2 position);
  static void QueueTouchUp(int fingerId, Vector2 position);
  static void QueueTouchCancel(int fingerId);
  // A pad came or went; `connected` is how many are plugged in now. When the last one goes, its
  // buttons and sticks are released.
  static void QueueGamepadCount(int connected);
  static void QueueGamepadButton(GamepadButton button, bool down);
  // value: -1..1 for sticks (up and right positive), 0..1 for triggers.
  static void QueueGamepadAxis(GamepadAxis axis, float value);
  // Forgets every held key, button and touch (a lost focus). What is plugged in, the device in
  // use, the walking keys and mouse-as-touch stay.
  static void Reset();
  // Applies the queued events and computes this frame's edges and phases. Called by InputSystem
  // at the start of each frame.
  static void BeginFrame(float unscaledDelta);
};

// Makes every new world run the input system (the program and the test set-up call it once).
void RegisterInputSystem();

// Runs Input::BeginFrame first thing in each frame.
class InputSystem : public WorldSystem {
 public:
  InputSystem();
  int Order() const override { return -1000; }
  void OnFrameBegin() override;
};

}  // namespace engine
