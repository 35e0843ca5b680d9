// Size accessors used by the camera maths.
#include "platform/render/RenderTexture.h"

#include "platform/render/RenderTextureSize.h"

namespace engine {
int RenderTextureWidth(const RenderTexture& texture) { return texture.Width(); }
int RenderTextureHeight(const RenderTexture& texture) { return texture.Height(); }
}  // namespace engine
