// The per-frame input state game code reads: touches with phases, the mouse, keys, virtual axes
// and buttons. Filled at the start of each frame from events queued by the window backend or by
// scripted input (tests, the automated player); both go through the same queue. The state is the
// current world's own (see Services): a new world starts with nothing held and the mouse as a mouse.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are in pixels with the origin at the bottom-left corner of the screen.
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
  // Forgets every held key, button and touch (a new world, a lost focus).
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
