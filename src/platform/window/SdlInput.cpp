// SDL event translation.
#include "platform/window/SdlInput.h"

#include "platform/input/Input.h"

namespace engine {

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

KeyCode SdlInput::KeyFromSdl(SDL_Keycode key) {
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

int SdlInput::FingerNumber(SDL_FingerID id, bool allocate) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest number no finger holds, as phones number their touches.
  int n = 0;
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

SdlEventOutcome SdlInput::Apply(const SDL_Event& e) {
  SdlEventOutcome out;
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  auto pixel = [&](int x, int y) {
    return Vector2(static_cast<float>(x) * sx,
                   static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy);
  };
  auto touchPixel = [&](float x, float y) {
    return Vector2(x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_));
  };
  switch (e.type) {
    case SDL_QUIT:
      out.quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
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
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) break;
      Input::QueueMouseMove(pixel(e.button.x, e.button.y));
      Input::QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::QueueScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const KeyCode key = KeyFromSdl(e.key.keysym.sym);
      if (key != KeyCode::None) Input::QueueKey(key, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_FINGERDOWN: {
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
