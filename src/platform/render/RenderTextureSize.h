// Size of a render texture as the camera maths sees it (the texture itself lives with the renderer).
#pragma once

namespace engine {
class RenderTexture;
int RenderTextureWidth(const RenderTexture& texture);
int RenderTextureHeight(const RenderTexture& texture);
}  // namespace engine
