// An off-screen colour target that a camera draws into and a raw image or a video shows. The GPU
// side is owned by the renderer; headless runs keep only the size (and pixels when read back).
// Loaded by name, render textures are shared: a camera's "targetTexture" and a raw image naming
// "Preview" see the same one ("Preview@640x360" gives the size; 512x512 otherwise).
#pragma once

#include "platform/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

class RenderTexture : public Asset {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture() override;
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The image as a texture that UI images and materials can show. A camera drawing into the render
  // texture draws into this; a video writes its pixels and calls Touch() on it.
  const std::shared_ptr<Texture>& ColorTexture() const { return color_; }
  // Renderer-owned GPU objects (0 until first used by a GPU backend).
  uint32_t gpuDepth = 0;
  uint32_t gpuFramebuffer = 0;
  uint32_t gpuContext = 0;

  // The loader behind AssetDatabase::Load<RenderTexture>: "NAME" or "NAME@WxH".
  static std::shared_ptr<RenderTexture> LoadNamed(const std::string& name, std::string* error);

 private:
  int width_;
  int height_;
  std::shared_ptr<Texture> color_;
};

}  // namespace engine
