// A 2D image in RGBA8 (decoded pictures, generated sprites) or in one byte a pixel, the alpha of
// white (a coverage mask: the font atlas). Pixels stay on the CPU side (headless runs and tests read
// them); a GPU backend uploads them when `version` changes.
#pragma once

#include "platform/core/Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture : public Asset {
 public:
  Texture() = default;
  // `channels` is 4 (RGBA) or 1 (alpha over white).
  Texture(int width, int height, int channels = 4);
  ~Texture() override;
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Channels() const { return channels_; }
  // Rows from the bottom up, `Channels()` bytes a pixel.
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Keeps the channel count; every pixel cleared to zero.
  void Resize(int width, int height);
  // A one-channel texture keeps only `a`.
  void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Marks the pixels changed so a GPU copy is refreshed.
  void Touch() { ++version; }
  bool filterLinear = true;
  bool clampEdges = true;
  // Smaller copies for surfaces seen from afar (repeating detail textures of models): the GPU
  // backend builds the chain at upload and filters between its levels.
  bool mipmaps = false;
  uint64_t version = 1;
  // Backend-owned. `gpuContext` says which GL context the handle belongs to (GpuResources.h).
  uint32_t gpuHandle = 0;
  uint64_t gpuVersion = 0;
  uint32_t gpuContext = 0;
  // Set for the colour of a render texture: the GPU copy is the real image (drawn by a camera)
  // and the CPU pixels are only uploaded when someone writes them (a video frame) and Touches.
  bool gpuRendered = false;
  // Found at upload: every pixel is fully opaque, so what shows it need not blend.
  bool gpuOpaque = false;
  // Set for a glyph atlas: every piece of it a quad shows has see-through texels (a glyph's
  // anti-aliased edge, the padding around it), so the UI blends it without a look at its pixels.
  bool seeThroughPieces = false;

 private:
  int width_ = 0;
  int height_ = 0;
  int channels_ = 4;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
