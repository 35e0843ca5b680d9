// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale, shown by UI images.
#pragma once

#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

class Sprite : public Asset {
 public:
  Sprite() = default;
  // Over the whole texture when `rect` has no size.
  Sprite(std::shared_ptr<Texture> texture, Vector4 rect = {0, 0, 0, 0}, Vector2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100.0f);
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  // x, y, width, height in texture pixels.
  Vector4 Rect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // UV corners (min, max) of the rect.
  Vector4 Uv() const;

 private:
  std::shared_ptr<Texture> texture_;
  Vector4 rect_{0, 0, 0, 0};
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
