// SDL event translation.
#include "platform/window/SdlInput.h"

#include "platform/input/Input.h"

namespace engine {
namespace {
// SDL's buttons in the engine's names; Count for buttons the game has no use for.
GamepadButton PadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    // Buttons without a case, such as SDL's guide button, come out as Count, and Apply checks for
    // that value and queues nothing.
    default: return GamepadButton::Count;
  }
}
}  // namespace

// Closing pads calls into SDL and queues input, so this object has to go while SDL's controller
// support is still running.
SdlInput::~SdlInput() { ClosePads(); }

void SdlInput::ClosePads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  // The zero count is queued only if a pad was open, and the test has to come before the map is
  // cleared. A second call finds the map empty and queues nothing, so calling this by hand and
  // then again from the destructor does no harm.
  if (!pads_.empty()) Input::QueueGamepadCount(0);
  pads_.clear();
}

// The argument is a position in SDL's current device list, which shifts as devices come and go.
// The map is therefore keyed by the joystick's instance id, the same id the removal event carries.
// Devices that are not game controllers, or that fail to open, leave the map and the count
// untouched.
void SdlInput::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // A pad can get here twice, once from OpenPresentPads and once from its own "added" event. The
  // second open only raised SDL's reference count, so it is given back here; otherwise the single
  // close later on would leave the pad open.
  if (pads_.count(id)) {
    SDL_GameControllerClose(pad);  // opened twice: SDL counts references
    return;
  }
  pads_[id] = pad;
  Input::QueueGamepadCount(PadCount());
}

void SdlInput::OpenPresentPads() {
  // SDL_NumJoysticks also counts plain joysticks, which OpenPad skips.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

// Sizes are held to at least 1 because Apply divides by the window size, and a window reported as
// 0 wide would otherwise give an infinite scale. Call it again after each resize, since Apply
// keeps converting with the last sizes given.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

KeyCode SdlInput::KeyFromSdl(SDL_Keycode key) {
  // Letters, digits and F1 to F12 are mapped by offset, so SDLK_c becomes KeyCode::A + 2. This
  // holds only while KeyCode keeps each of the three runs consecutive and in the same order as
  // SDL.
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

// Gives the small number that stands for an SDL finger id while the finger is down. With allocate
// false an unknown finger gives -1 and nothing is stored.
int SdlInput::FingerNumber(SDL_FingerID id, bool allocate) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest number no finger holds, as phones number their touches.
  int n = 0;
  // The map is ordered by finger id, not by number, so each time n turns out to be taken the scan
  // starts over with the next one. With 0 and 2 held, n = 0 is found taken, n = 1 is not, and the
  // new finger gets 1.
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [other, number] : fingers_) {
      if (number == n) {
        taken = true;
        ++n;
        break;
      }
    }
  }
  fingers_[id] = n;
  return n;
}

// Translates one event. Input goes straight to the Input queue, while window changes come back in
// the result for the caller to act on; events that match no case return the defaults, meaning no
// change.
SdlEventOutcome SdlInput::Apply(const SDL_Event& e) {
  SdlEventOutcome out;
  // Mouse positions arrive in window units with y down, and the engine wants drawable pixels with
  // y up. For a 1280x720 window with a 2560x1440 drawable both factors are 2, so the mouse at
  // (100, 50) becomes (200, 1440 - 100) = (200, 1340).
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  auto pixel = [&](int x, int y) {
    return Vector2(static_cast<float>(x) * sx,
                   static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy);
  };
  // SDL gives finger positions as fractions of the window, so they are scaled by the drawable size
  // alone. On a 2560x1440 drawable, (0.25, 0.1) becomes (640, 1296).
  auto touchPixel = [&](float x, float y) {
    return Vector2(x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_));
  };
  switch (e.type) {
    case SDL_QUIT:
      out.quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // SDL can send both events for a single resize, so the caller may see resized twice in a
        // row.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          out.resized = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.focus = 1;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.focus = 0;
          Input::Reset();  // keys released while away would otherwise stay held
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.pause = 1;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          out.pause = 0;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          out.quit = true;
          break;
        default:
          break;
      }
      break;
    // Touch screens also send made-up mouse events; the real touches below stand for them.
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::QueueMouseMove(pixel(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // The engine numbers the buttons left 0, right 1, middle 2, whereas SDL puts the middle one
      // second. Other buttons stay at -1 and are dropped.
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) break;
      // The position is queued ahead of the button, so that the press or release is handled at the
      // point where it happened and not at the last motion event.
      Input::QueueMouseMove(pixel(e.button.x, e.button.y));
      Input::QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        // With a flipped ("natural") wheel SDL reports the amounts with the opposite sign, and
        // multiplying by -1 turns them back.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::QueueScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // SDL repeats key-down events while a key is held; only the first one counts as a press.
      if (e.key.repeat) break;
      const KeyCode key = KeyFromSdl(e.key.keysym.sym);
      if (key != KeyCode::None) Input::QueueKey(key, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad, which is a device index; for a removed one, below, it is the instance id
      // that keys pads_.
      OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      // A pad that was never opened is not in the map, so its removal changes nothing. The count
      // is queued after the erase so that it no longer includes this pad.
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        Input::QueueGamepadCount(PadCount());
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const GamepadButton b = PadButton(e.cbutton.button);
      if (b != GamepadButton::Count) Input::QueueGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Brings SDL's 16-bit value to about -1..1 for sticks, so 16384 gives roughly 0.5. Triggers
      // rest at 0 and reach 1 when fully pressed.
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: Input::QueueGamepadAxis(GamepadAxis::LeftX, v); break;
        case SDL_CONTROLLER_AXIS_LEFTY: Input::QueueGamepadAxis(GamepadAxis::LeftY, -v); break;  // SDL: down is positive
        case SDL_CONTROLLER_AXIS_RIGHTX: Input::QueueGamepadAxis(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: Input::QueueGamepadAxis(GamepadAxis::RightY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::QueueGamepadAxis(GamepadAxis::LeftTrigger, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::QueueGamepadAxis(GamepadAxis::RightTrigger, v); break;
        default: break;
      }
      break;
    }
    case SDL_FINGERDOWN: {
      // Only a touch going down may claim a number. Motion and release pass false and are ignored
      // when the finger is unknown, so no move or release is queued without a touch before it.
      const int n = FingerNumber(e.tfinger.fingerId, true);
      Input::QueueTouchDown(n, touchPixel(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      const int n = FingerNumber(e.tfinger.fingerId, false);
      if (n >= 0) Input::QueueTouchMove(n, touchPixel(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      const int n = FingerNumber(e.tfinger.fingerId, false);
      if (n >= 0) {
        Input::QueueTouchUp(n, touchPixel(e.tfinger.x, e.tfinger.y));
        // The number is freed only after the release has been queued under it. If fingers 0 and 1
        // are down and 0 lifts, the next touch becomes 0 while the other one stays 1.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace engine
