// An image: a sprite (or plain colour) drawn whole, as a nine-slice frame, or partly filled —
// the countdown rings and progress bars.
#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageGeometry.h"

#include <memory>

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
  ENGINE_TYPE(Image, Graphic)

 public:
  std::shared_ptr<Sprite> sprite;  // empty: a plain rectangle of `color`
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // see FillOrigin
  bool fillClockwise = true;
  float fillAmount = 1;         // 0..1
  bool preserveAspect = false;  // Simple and Filled: keep the sprite's shape, centred
  // Sliced: the frame's border in sprite pixels (left, bottom, right, top), drawn at
  // border / pixelsPerUnitMultiplier canvas units.
  Vector4 sliceBorder{0, 0, 0, 0};
  float pixelsPerUnitMultiplier = 1;
  bool fillCenter = true;

  // For scene events (a slider driving a ring).
  void SetFillAmount(float amount) { fillAmount = amount; }

  void PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;
  std::shared_ptr<Texture> MainTexture() const override;

  static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace engine
