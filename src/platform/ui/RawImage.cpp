// Raw image quads.
#include "platform/ui/RawImage.h"

#include "platform/core/Registrar.h"

namespace engine {

// Draws one quad from a texture or a render texture, the latter winning while it is set.
void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  t.Field("texture", &RawImage::texture)
      .Field("renderTexture", &RawImage::renderTexture)
      .Field("uvRect", &RawImage::uvRect);
}

std::shared_ptr<Texture> RawImage::MainTexture() const {
  return renderTexture ? renderTexture->ColorTexture() : texture;
}

void RawImage::PopulateMesh(UiMesh& mesh, const UiRect& rect, float) {
  // uvRect holds a size, so the far corner is a sum: x 0.5 with width 0.5 ends at 1.
  mesh.AddQuad(rect.Min(), rect.Max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
               color);
}

}  // namespace engine

BC_REGISTER(engine::RawImage)
