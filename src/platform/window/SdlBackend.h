// Internal to the window module: the desktop backend: an SDL2 window (or SDL's offscreen surface, for screenshots on machines
// without a display) with an OpenGL 3.3 core context through libepoxy. Each frame draws into an
// offscreen framebuffer of the window's pixel size, which is then shown; screenshots read it back.
#pragma once

#include "platform/window/WindowBackend.h"

#include "platform/app/Backend.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace gl {
class GlRenderer;
struct FrameStats;
}  // namespace gl

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  bool Init(const RunOptions& options, std::string& error) override;
  bool PumpEvents() override;
  void Render(World& world) override;
  bool Screenshot(const std::string& path, std::string& error) override;
  bool RealTime() const override { return !offscreen_; }

  // The last frame's pixels, RGBA rows from the bottom up (tests check colours at known places).
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const gl::FrameStats& LastStats() const;
  // See GlRenderer::SetVeilMixing (tests compare the two ways).
  void SetVeilMixing(bool on);
  // See GlRenderer::SetHiddenMasking.
  void SetHiddenMasking(bool on);
  // See GlRenderer::SetStillSceneReuse.
  void SetStillSceneReuse(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool offscreen_ = false;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
