// Input state: raw events are queued, then folded into the frame's state with edges and phases.
#include "platform/input/Input.h"

#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Turns raw device events into per-frame input state. The Queue methods only append Events;
// BeginFrame takes the whole queue, folds it in order into the current world's InputState, and
// then rebuilds the touch list and smoothed axes, which the getters read until the next frame.
// Edges such as "down" and "up" last one frame, while held state carries over. InputSystem calls
// BeginFrame at the start of a frame, so an event queued after that shows up one frame later.
struct Event {
  enum class Kind {
    MouseMove, MouseButton, Scroll, Key, TouchDown, TouchMove, TouchUp, TouchCancel, PadCount, PadButton, PadAxis
  } kind;
  // Depends on the kind: the index of a button, key or axis, a finger id, or the number of pads
  // connected.
  int code = 0;
  bool down = false;
  Vector2 position{0, 0};  // PadAxis: the value in x
};

// A finger lives from its down event until the frame after its end was reported. began covers its
// first frame, ended stops further events from reaching it, and endReported lets BeginFrame remove
// it.
struct FingerState {
  int fingerId;
  Vector2 position;
  Vector2 lastPosition;
  bool ended = false;
  bool canceled = false;
  bool began = true;
  bool endReported = false;
};

// The Held arrays carry over between frames; the Down and Up arrays, scroll and mouseDelta
// describe one frame. fingers is the working record that events change, and touches is the list
// rebuilt from it for callers.
struct InputState {
  std::vector<Event> queue;
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
  Vector2 mouse{0, 0};
  Vector2 mouseDelta{0, 0};
  Vector2 scroll{0, 0};
  bool mousePresent = false;
  bool mouseAsTouch = false;
  std::vector<FingerState> fingers;
  std::vector<Touch> touches;
  float horizontal = 0, vertical = 0;
  int pads = 0;
  std::array<bool, static_cast<size_t>(GamepadButton::Count)> padHeld{}, padDown{}, padUp{};
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxis{};
  InputDevice device = InputDevice::KeyboardMouse;
  KeyCode left = KeyCode::A, right = KeyCode::D, back = KeyCode::S, forward = KeyCode::W;
};

// One input state per world: a new world starts with nothing held.
InputState& St() { return Services::Current().Get<InputState>(); }

// The left mouse button plays this finger when the mouse stands in for touch. Queued touches use
// the same ids, so a real finger 0 and the mouse would count as one.
constexpr int kMouseFinger = 0;

size_t K(KeyCode k) { return static_cast<size_t>(k); }

// Opposite keys held together cancel out to 0.
float RawAxis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

float RawHorizontal() {
  const auto& s = St();
  return RawAxis(s.keyHeld[K(s.left)] || s.keyHeld[K(KeyCode::LeftArrow)],
                 s.keyHeld[K(s.right)] || s.keyHeld[K(KeyCode::RightArrow)]);
}
float RawVertical() {
  const auto& s = St();
  return RawAxis(s.keyHeld[K(s.back)] || s.keyHeld[K(KeyCode::DownArrow)],
                 s.keyHeld[K(s.forward)] || s.keyHeld[K(KeyCode::UpArrow)]);
}

// Smoothed axes move towards the raw value at 3 units per second and snap through zero when reversed.
float Smooth(float current, float target, float dt) {
  constexpr float kSensitivity = 3.0f;
  constexpr float kGravity = 3.0f;
  // With dt 0.1, going from 0.6 towards -1 first drops to 0 and then steps to -0.3, so a reversal
  // does not have to unwind the old direction.
  if (target != 0 && current != 0 && std::signbit(target) != std::signbit(current)) current = 0;
  const float rate = target == 0 ? kGravity : kSensitivity;
  // Landing on the target when it is within one step keeps the value from overshooting and
  // swinging around it.
  if (std::abs(target - current) <= rate * dt) return target;
  return current + std::copysign(rate * dt, target - current);
}

// The fixed table of named buttons. An unknown name gives None, which the GetButton methods report
// as not pressed.
KeyCode ButtonKey(std::string_view name) {
  if (name == "Jump") return KeyCode::Space;
  if (name == "Run") return KeyCode::LeftShift;
  if (name == "Submit") return KeyCode::Return;
  if (name == "Cancel") return KeyCode::Escape;
  return KeyCode::None;
}

// Skips ended fingers, so an id that is lifted and pressed again before the old touch is gone
// starts a new touch. The pointer leads into the vector and is good only until fingers is added to
// or erased.
FingerState* FindFinger(int id) {
  for (auto& f : St().fingers) {
    if (f.fingerId == id && !f.ended) return &f;
  }
  return nullptr;
}

void Push(Event e) { St().queue.push_back(e); }

size_t P(GamepadButton b) { return static_cast<size_t>(b); }
size_t P(GamepadAxis a) { return static_cast<size_t>(a); }
bool IsStick(GamepadAxis a) { return a != GamepadAxis::LeftTrigger && a != GamepadAxis::RightTrigger; }

// A stick's pair of axes with a radial dead zone, rescaled so full tilt still reads 1.
Vector2 StickValue(float x, float y) {
  const Vector2 v(x, y);
  const float length = glm::length(v);
  if (length <= Input::kStickDeadZone) return {0, 0};
  // Tilt is measured from the edge of the dead zone, so the value grows from 0 without a jump.
  // With a dead zone of 0.2, a tilt of 0.6 would read (0.6 - 0.2) / 0.8 = 0.5. The cap matters in
  // the corners, where raw 1, 1 has length 1.41.
  const float scaled = std::min(1.0f, (length - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
  return v / length * scaled;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(St().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = St().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return St().touches; }
Vector3 Input::MousePosition() { return {St().mouse.x, St().mouse.y, 0}; }
Vector2 Input::MouseDelta() { return St().mouseDelta; }
Vector2 Input::MouseScrollDelta() { return St().scroll; }
bool Input::MousePresent() { return St().mousePresent; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && St().mouseHeld[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && St().mouseDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && St().mouseUp[static_cast<size_t>(b)]; }
bool Input::GetKey(KeyCode k) { return St().keyHeld[K(k)]; }
bool Input::GetKeyDown(KeyCode k) { return St().keyDown[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return St().keyUp[K(k)]; }
// Counts keys and mouse buttons held now, not new presses; touches and gamepad buttons are left
// out.
bool Input::AnyKey() {
  const auto& s = St();
  return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) ||
         std::any_of(s.mouseHeld.begin(), s.mouseHeld.end(), [](bool b) { return b; });
}

float Input::GetAxis(std::string_view name) {
  if (name == "Horizontal") return St().horizontal;
  if (name == "Vertical") return St().vertical;
  // The mouse axes are neither smoothed nor scaled by time: a move of 30 in one frame reads 3.
  if (name == "Mouse X") return St().mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return St().mouseDelta.y * 0.1f;
  return 0;
}
float Input::GetAxisRaw(std::string_view name) {
  if (name == "Horizontal") return RawHorizontal();
  if (name == "Vertical") return RawVertical();
  return GetAxis(name);
}
bool Input::GetButton(std::string_view name) {
  const KeyCode k = ButtonKey(name);
  return k != KeyCode::None && GetKey(k);
}
bool Input::GetButtonDown(std::string_view name) {
  const KeyCode k = ButtonKey(name);
  return k != KeyCode::None && GetKeyDown(k);
}
bool Input::GetButtonUp(std::string_view name) {
  const KeyCode k = ButtonKey(name);
  return k != KeyCode::None && GetKeyUp(k);
}

bool Input::GamepadConnected() { return St().pads > 0; }
bool Input::GetGamepadButton(GamepadButton b) { return b < GamepadButton::Count && St().padHeld[P(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return b < GamepadButton::Count && St().padDown[P(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return b < GamepadButton::Count && St().padUp[P(b)]; }
// Each stick axis is worked out with its partner, because the dead zone applies to the pair: a
// small X still counts while Y is pushed far. Triggers have no partner and get a plain threshold.
float Input::GetGamepadAxis(GamepadAxis a) {
  const auto& ax = St().padAxis;
  switch (a) {
    case GamepadAxis::LeftX:
      return StickValue(ax[P(GamepadAxis::LeftX)], ax[P(GamepadAxis::LeftY)]).x;
    case GamepadAxis::LeftY:
      return StickValue(ax[P(GamepadAxis::LeftX)], ax[P(GamepadAxis::LeftY)]).y;
    case GamepadAxis::RightX:
      return StickValue(ax[P(GamepadAxis::RightX)], ax[P(GamepadAxis::RightY)]).x;
    case GamepadAxis::RightY:
      return StickValue(ax[P(GamepadAxis::RightX)], ax[P(GamepadAxis::RightY)]).y;
    case GamepadAxis::LeftTrigger:
    case GamepadAxis::RightTrigger:
      return ax[P(a)] > 0.1f ? ax[P(a)] : 0.0f;
    case GamepadAxis::Count:
      break;
  }
  return 0;
}
InputDevice Input::LastDevice() { return St().device; }

// Replaces only the letter-key half of the axes; the arrow keys keep working whatever is bound
// here.
void Input::SetAxisKeys(KeyCode left, KeyCode right, KeyCode back, KeyCode forward) {
  InputState& s = St();
  s.left = left;
  s.right = right;
  s.back = back;
  s.forward = forward;
}

void Input::SetMouseAsTouch(bool on) { St().mouseAsTouch = on; }
bool Input::MouseAsTouch() { return St().mouseAsTouch; }

void Input::QueueMouseMove(Vector2 p) { Push({Event::Kind::MouseMove, 0, false, p}); }
void Input::QueueMouseButton(int b, bool down) { Push({Event::Kind::MouseButton, b, down, {}}); }
void Input::QueueScroll(Vector2 d) { Push({Event::Kind::Scroll, 0, false, d}); }
void Input::QueueKey(KeyCode k, bool down) { Push({Event::Kind::Key, static_cast<int>(k), down, {}}); }
void Input::QueueTouchDown(int id, Vector2 p) { Push({Event::Kind::TouchDown, id, true, p}); }
void Input::QueueTouchMove(int id, Vector2 p) { Push({Event::Kind::TouchMove, id, true, p}); }
void Input::QueueTouchUp(int id, Vector2 p) { Push({Event::Kind::TouchUp, id, false, p}); }
void Input::QueueTouchCancel(int id) { Push({Event::Kind::TouchCancel, id, false, {}}); }
void Input::QueueGamepadCount(int connected) { Push({Event::Kind::PadCount, connected, false, {}}); }
void Input::QueueGamepadButton(GamepadButton b, bool down) { Push({Event::Kind::PadButton, static_cast<int>(b), down, {}}); }
void Input::QueueGamepadAxis(GamepadAxis a, float value) {
  Push({Event::Kind::PadAxis, static_cast<int>(a), false, {value, 0}});
}

void Input::Reset() {
  // What is plugged in, the key bindings and the device in use outlive a reset; held state does not.
  const InputState before = St();
  // The queue and the fingers go as well, so nothing held before is reported as released or ended.
  // mousePresent is cleared too, so the first mouse move afterwards only sets the position and
  // does not change the device.
  St() = InputState();
  InputState& s = St();
  s.mouseAsTouch = before.mouseAsTouch;
  s.pads = before.pads;
  s.device = before.device;
  s.left = before.left;
  s.right = before.right;
  s.back = before.back;
  s.forward = before.forward;
}

// Must run once per frame: a second call would clear the edges before anyone had read them. The
// order matters: clear last frame's edges, drop finished touches, apply events, then derive
// deltas, touches and axes from the result.
void Input::BeginFrame(float dt) {
  InputState& s = St();
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.padDown.fill(false);
  s.padUp.fill(false);
  s.scroll = {0, 0};
  // Touches that ended last frame are gone now; the rest start the frame stationary.
  s.fingers.erase(
      std::remove_if(s.fingers.begin(), s.fingers.end(), [](const FingerState& f) { return f.endReported; }),
      s.fingers.end());
  for (auto& f : s.fingers) {
    f.began = false;
    // Movement is measured from here, so deltaPosition covers this frame alone.
    f.lastPosition = f.position;
  }
  // Taken before the events, so the delta is the net move: from 0 through 30 and back to 25 gives
  // 25.
  const Vector2 mouseBefore = s.mouse;

  std::vector<Event> queue;
  // The swap leaves the shared queue empty, so each event is applied once.
  queue.swap(s.queue);
  auto touchDown = [&](int id, Vector2 p) {
    // A second down for a finger still on the screen is ignored; otherwise it would be listed
    // twice.
    if (FindFinger(id)) return;
    s.fingers.push_back({id, p, p, false, false, true, false});
  };
  auto touchMove = [&](int id, Vector2 p) {
    if (FingerState* f = FindFinger(id)) f->position = p;
  };
  auto touchUp = [&](int id, Vector2 p, bool cancel) {
    if (FingerState* f = FindFinger(id)) {
      // A cancel event carries no position, so the finger keeps its last one.
      if (!cancel) f->position = p;
      f->ended = true;
      f->canceled = cancel;
    }
  };
  for (const Event& e : queue) {
    switch (e.kind) {
      case Event::Kind::MouseMove:
        // A resting mouse sends no motion: any real move is the player reaching for it.
        if (s.mousePresent && s.mouse != e.position && !s.mouseAsTouch) s.device = InputDevice::KeyboardMouse;
        s.mouse = e.position;
        s.mousePresent = true;
        // Only a held button drags the finger; a hovering mouse makes no touch.
        if (s.mouseAsTouch && s.mouseHeld[0]) touchMove(kMouseFinger, e.position);
        break;
      case Event::Kind::MouseButton: {
        if (e.code < 0 || e.code > 2) break;
        const auto b = static_cast<size_t>(e.code);
        // An edge needs a change of state, so a repeated down gives no second Down. A press and
        // release within one frame set both edges and leave the button not held, so even a quick
        // click is seen.
        if (e.down && !s.mouseHeld[b]) s.mouseDown[b] = true;
        if (!e.down && s.mouseHeld[b]) s.mouseUp[b] = true;
        s.mouseHeld[b] = e.down;
        if (e.down) s.device = s.mouseAsTouch ? InputDevice::Touch : InputDevice::KeyboardMouse;
        if (s.mouseAsTouch && b == 0) {
          if (e.down) {
            // Button events carry no position, so the finger lands where the last applied mouse
            // move put it; a backend has to queue the move first.
            touchDown(kMouseFinger, s.mouse);
          } else {
            touchUp(kMouseFinger, s.mouse, false);
          }
        }
        break;
      }
      case Event::Kind::Scroll:
        // Several scroll events in one frame add up.
        s.scroll += e.position;
        break;
      case Event::Kind::Key: {
        if (e.code <= 0 || e.code >= static_cast<int>(KeyCode::Count)) break;
        const auto k = static_cast<size_t>(e.code);
        if (e.down && !s.keyHeld[k]) s.keyDown[k] = true;
        if (!e.down && s.keyHeld[k]) s.keyUp[k] = true;
        s.keyHeld[k] = e.down;
        if (e.down) s.device = InputDevice::KeyboardMouse;
        break;
      }
      case Event::Kind::TouchDown:
        touchDown(e.code, e.position);
        s.device = InputDevice::Touch;
        break;
      case Event::Kind::TouchMove:
        touchMove(e.code, e.position);
        break;
      case Event::Kind::TouchUp:
        touchUp(e.code, e.position, false);
        break;
      case Event::Kind::TouchCancel:
        touchUp(e.code, {}, true);
        break;
      case Event::Kind::PadCount:
        s.pads = std::max(0, e.code);
        if (s.pads == 0) {
          for (size_t b = 0; b < s.padHeld.size(); ++b) {
            // With no pad left, no release events can be expected, so the held buttons are
            // released here with their Up edges; otherwise they would stay down.
            if (s.padHeld[b]) s.padUp[b] = true;
          }
          s.padHeld.fill(false);
          s.padAxis.fill(0);
          if (s.device == InputDevice::Gamepad) s.device = s.mouseAsTouch ? InputDevice::Touch : InputDevice::KeyboardMouse;
        }
        break;
      case Event::Kind::PadButton: {
        if (e.code < 0 || e.code >= static_cast<int>(GamepadButton::Count)) break;
        const auto b = static_cast<size_t>(e.code);
        if (e.down && !s.padHeld[b]) s.padDown[b] = true;
        if (!e.down && s.padHeld[b]) s.padUp[b] = true;
        s.padHeld[b] = e.down;
        if (e.down) s.device = InputDevice::Gamepad;
        break;
      }
      case Event::Kind::PadAxis: {
        if (e.code < 0 || e.code >= static_cast<int>(GamepadAxis::Count)) break;
        const auto a = static_cast<GamepadAxis>(e.code);
        // NaN would pass through clamp unchanged, so anything not finite becomes 0. Sticks range
        // over -1 to 1, triggers over 0 to 1.
        const float v = std::isfinite(e.position.x) ? std::clamp(e.position.x, IsStick(a) ? -1.0f : 0.0f, 1.0f) : 0.0f;
        s.padAxis[P(a)] = v;
        // A resting stick drifts a little; only a deliberate push counts as using the pad.
        if (std::abs(v) > 0.5f) s.device = InputDevice::Gamepad;
        break;
      }
    }
  }
  s.mouseDelta = s.mouse - mouseBefore;

  s.touches.clear();
  for (FingerState& f : s.fingers) {
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    // A new touch reports no movement even if it moved in its first frame: down at 10 and moved to
    // 15 gives position 15 and delta 0, and the next frame measures from 15.
    t.deltaPosition = f.began ? Vector2(0, 0) : f.position - f.lastPosition;
    t.deltaTime = dt;
    if (f.began) {
      t.phase = TouchPhase::Began;
    } else if (f.ended) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      // Set only once the end has been put in the list, which is what keeps a touch that ended in
      // its first frame alive for one more.
      f.endReported = true;
    } else if (t.deltaPosition != Vector2(0, 0)) {
      t.phase = TouchPhase::Moved;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    s.touches.push_back(t);
  }
  // A touch that began and ended within one frame reports Began now and Ended on the next frame.

  s.horizontal = Smooth(s.horizontal, RawHorizontal(), dt);
  // Runs after the events, so a key pressed this frame already moves the axis.
  s.vertical = Smooth(s.vertical, RawVertical(), dt);
}

InputSystem::InputSystem() = default;

void RegisterInputSystem() {
  World::AddDefaultSystem([](World& w) { w.GetSystem<InputSystem>(); });
}

// Unscaled time keeps axis smoothing and touch times independent of the game's time scale.
void InputSystem::OnFrameBegin() { Input::BeginFrame(Time::UnscaledDeltaTime()); }

}  // namespace engine
