// Image meshes by type.
#include "platform/ui/Image.h"

#include "platform/core/Registrar.h"

#include <algorithm>

namespace engine {

// Registers an image's scene fields and turns its rectangle into triangles according to its type.
// PopulateMesh takes the sprite's uv rectangle, fits the shape if asked, then adds one quad or
// passes the work to AppendSliced or AppendFill.
void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("sliceBorder", &Image::sliceBorder)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
      .Field("fillCenter", &Image::fillCenter)
      .Operation("SetFillAmount", &Image::SetFillAmount);
}

std::shared_ptr<Texture> Image::MainTexture() const { return sprite ? sprite->GetTexture() : nullptr; }

void Image::PopulateMesh(UiMesh& mesh, const UiRect& rect, float) {
  const UvRect uv = sprite ? sprite->Uv() : UvRect(0, 0, 1, 1);
  UiRect r = rect;
  // The height test prevents a division by zero. Sliced images skip the fit because their borders
  // absorb stretching.
  if (preserveAspect && sprite && type != ImageType::Sliced && sprite->Rect().w > 0) {
    r = FitAspect(rect, sprite->Rect().z / sprite->Rect().w);
  }
  switch (type) {
    case ImageType::Simple:
      mesh.AddQuad(r.Min(), r.Max(), {uv.x, uv.y}, {uv.z, uv.w}, color);
      break;
    case ImageType::Sliced: {
      const auto& tex = sprite ? sprite->GetTexture() : nullptr;
      // Without texture dimensions or a border there is nothing to slice, so a plain quad is
      // drawn.
      if (!tex || tex->Width() == 0 || tex->Height() == 0 || sliceBorder == Vector4(0, 0, 0, 0)) {
        mesh.AddQuad(r.Min(), r.Max(), {uv.x, uv.y}, {uv.z, uv.w}, color);
        break;
      }
      const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
      const float w = static_cast<float>(tex->Width()), h = static_cast<float>(tex->Height());
      // The multiplier changes only the drawn border, not the part of the texture it samples: 16
      // pixels of a 64-pixel texture at multiplier 2 cover 0.25 in uv and 8 units on the canvas.
      const Vector4 uvBorder(sliceBorder.x / w, sliceBorder.y / h, sliceBorder.z / w, sliceBorder.w / h);
      AppendSliced(mesh, r, uv, sliceBorder / multiplier, uvBorder, color, fillCenter);
      break;
    }
    case ImageType::Filled:
      // SetFillAmount and scene data store the amount unclamped, so the limit is applied here.
      AppendFill(mesh, r, uv, fillMethod, fillOrigin, fillClockwise, std::clamp(fillAmount, 0.0f, 1.0f),
                 color);
      break;
  }
}

}  // namespace engine

BC_REGISTER(engine::Image)
