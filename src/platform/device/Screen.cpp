// Screen state shared by the window backend, the cameras and the UI scaler.
#include "platform/device/Screen.h"

#include <algorithm>

namespace engine {
namespace {
// Holds the screen size, density, sleep and full-screen settings that the static accessors read
// and write. A window backend can install handlers; size and full-screen changes then go out as
// requests, and the backend reports the outcome through SetSize and NoteFullScreen. Without
// handlers the values change directly.
struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
  bool neverSleep = false;
  ScreenOrientation requested = ScreenOrientation::AutoRotation;
  Screen::ResizeRequest resize = nullptr;
  bool fullScreen = false;
  Screen::FullScreenRequest fullScreenRequest = nullptr;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }

// Derived from the size alone, so a square screen counts as landscape.
ScreenOrientation Screen::Orientation() {
  return S().height > S().width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  S().requested = orientation;
  if (orientation == ScreenOrientation::AutoRotation) return;
  const bool wantPortrait =
      orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
  const bool isPortrait = S().height > S().width;
  if (wantPortrait == isPortrait) return;
  // Turning swaps the sides: 1280 by 720 becomes 720 by 1280. If the shape already fits, nothing
  // is resized.
  const int w = S().height, h = S().width;
  if (S().resize) {
    S().resize(w, h);
  } else {
    SetSize(w, h);
  }
}

bool Screen::NeverSleep() { return S().neverSleep; }
void Screen::SetNeverSleep(bool never) { S().neverSleep = never; }
void Screen::SetSize(int width, int height) {
  // Neither side drops below 1, so dividing by a side, as for an aspect ratio, cannot hit zero.
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
void Screen::SetResizeHandler(ResizeRequest handler) { S().resize = handler; }
bool Screen::FullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool on) {
  if (S().fullScreenRequest) {
    // The stored flag is not changed here; it follows when NoteFullScreen is called. A request for
    // the present state is dropped.
    if (on != S().fullScreen) S().fullScreenRequest(on);
  } else {
    S().fullScreen = on;
  }
}
void Screen::SetFullScreenHandler(FullScreenRequest handler) { S().fullScreenRequest = handler; }
void Screen::NoteFullScreen(bool on) { S().fullScreen = on; }

}  // namespace engine
