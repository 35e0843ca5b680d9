// Screen and device facts: size in pixels, dots per inch, orientation, never-sleep.
#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown, AutoRotation };

class Screen {
 public:
  // Pixels of the window (or of the headless screen, 1280x720 unless set).
  static int Width();
  static int Height();
  static float Dpi();
  // Portrait when taller than wide.
  static ScreenOrientation Orientation();
  // Asks for an orientation; a desktop window is resized to match (width and height swapped).
  static void SetOrientation(ScreenOrientation orientation);
  static bool NeverSleep();
  static void SetNeverSleep(bool never);

  // Desktop only: the window covers the screen (false: a window). A headless run just remembers it.
  static bool FullScreen();
  static void SetFullScreen(bool on);

  // Set by the window backend when the drawable size changes, and by tests.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  // The backend's hook for orientation requests (resizes the window); null when headless.
  using ResizeRequest = void (*)(int width, int height);
  static void SetResizeHandler(ResizeRequest handler);
  // The backend's hook for full-screen requests; null when headless. The backend reports the mode
  // it is in with NoteFullScreen.
  using FullScreenRequest = void (*)(bool on);
  static void SetFullScreenHandler(FullScreenRequest handler);
  static void NoteFullScreen(bool on);
};

}  // namespace engine
