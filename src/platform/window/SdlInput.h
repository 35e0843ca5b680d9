// Internal to the window module: turns SDL events into the engine's queued input: mouse in pixels from the bottom-left, SDL
// touches as touches with small finger numbers, SDL keys as KeyCodes; and reports the window
// events (close, resize, focus, minimise) the backend acts on. Game controllers come through SDL's
// game-controller API: a pad plugged in is opened, its buttons and sticks become the engine's
// gamepad input, and a pad pulled out is closed.
#pragma once

#include "platform/input/KeyCode.h"

#include <SDL.h>

#include <map>

namespace engine {

struct SdlEventOutcome {
  bool quit = false;
  bool resized = false;
  int focus = -1;  // 1 gained, 0 lost, -1 no change
  int pause = -1;  // 1 minimised, 0 restored, -1 no change
};

class SdlInput {
 public:
  // Window size in SDL's coordinates and the drawable size in pixels (they differ on high-dpi).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  SdlEventOutcome Apply(const SDL_Event& event);
  // KeyCode::None for keys the game has no name for.
  static KeyCode KeyFromSdl(SDL_Keycode key);
  // Opens the pads already plugged in when the game starts (SDL announces those as added too,
  // so this only matters when events were drained before). Closes them all on destruction.
  void OpenPresentPads();
  void ClosePads();
  SdlInput() = default;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;
  ~SdlInput();
  int PadCount() const { return static_cast<int>(pads_.size()); }

 private:
  int FingerNumber(SDL_FingerID id, bool allocate);
  int windowWidth_ = 1280, windowHeight_ = 720;
  int drawableWidth_ = 1280, drawableHeight_ = 720;
  std::map<SDL_FingerID, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  void OpenPad(int deviceIndex);
};

}  // namespace engine
