// The window module's public door: the program makes the desktop window (SDL2 with OpenGL) the
// backend of its windowed and offscreen runs. Headless runs need no backend.
#pragma once

namespace engine {

// Makes the SDL window the backend of non-headless runs. Called once at start, by the program.
void RegisterWindowBackend();

}  // namespace engine
