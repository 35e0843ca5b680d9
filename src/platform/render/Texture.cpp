// Texture pixel storage.
#include "platform/render/Texture.h"

#include "platform/render/GpuResources.h"

namespace engine {

// Keeps an image's pixels in one CPU array, four bytes or one byte each, and hands the GPU handle
// to GpuResources on destruction. Any channel count but 1 becomes 4, and it is set before Resize,
// which needs it to size the array.
Texture::Texture(int width, int height, int channels) : channels_(channels == 1 ? 1 : 4) { Resize(width, height); }

// The GPU fields keep their defaults: a copied handle would be released by both textures.
Texture::Texture(const Texture& other)
    : Asset(other),
      filterLinear(other.filterLinear),
      clampEdges(other.clampEdges),
      mipmaps(other.mipmaps),
      seeThroughPieces(other.seeThroughPieces),
      width_(other.width_),
      height_(other.height_),
      channels_(other.channels_),
      pixels_(other.pixels_) {}

Texture::~Texture() { GpuResources::Release(GpuObjectKind::Texture, gpuHandle, gpuContext); }

void Texture::Resize(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  // Widened before multiplying so that large sizes do not overflow int.
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels_), 0);
  Touch();
}

void Texture::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  if (channels_ == 1) {
    pixels_[at] = a;
    return;
  }
  uint8_t* p = &pixels_[at * 4];
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

}  // namespace engine
