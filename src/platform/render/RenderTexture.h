// An off-screen colour target that a camera draws into and a raw image or a video shows. The GPU
// side is owned by the renderer; headless runs keep only the size (and pixels when read back).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"

namespace engine {

class RenderTexture : public Asset {
 public:
  RenderTexture(int width, int height) : width_(width), height_(height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Renderer-owned GPU handle (0 until first used by a GPU backend).
  uint32_t gpuHandle = 0;
  uint32_t gpuDepth = 0;
  uint32_t gpuFramebuffer = 0;

 private:
  int width_;
  int height_;
};

}  // namespace engine
