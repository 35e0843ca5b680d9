// Sprite rectangles and their texture coordinates.
#include "platform/render/Sprite.h"

namespace engine {

// Stores a texture rectangle and converts it to texture coordinates on request; a rect with no
// width or height becomes the whole texture, measured once at construction.
Sprite::Sprite(std::shared_ptr<Texture> texture, Vector4 rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
  if (texture_ && (rect_.z <= 0 || rect_.w <= 0)) {
    rect_ = {0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
  }
}

Vector4 Sprite::Uv() const {
  if (!texture_ || texture_->Width() == 0 || texture_->Height() == 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture_->Width());
  const float h = static_cast<float>(texture_->Height());
  // In a 200x100 texture, the rect (50, 0, 100, 50) gives (0.25, 0, 0.75, 0.5).
  return {rect_.x / w, rect_.y / h, (rect_.x + rect_.z) / w, (rect_.y + rect_.w) / h};
}

}  // namespace engine
