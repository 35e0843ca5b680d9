// A raw image: a whole texture (or part of it through uvRect) with no sprite, such as a picture
// downloaded at run time or what a camera or video draws into a render texture.
#pragma once

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace engine {

class RawImage : public Graphic {
  ENGINE_TYPE(RawImage, Graphic)

 public:
  std::shared_ptr<Texture> texture;
  // Shown instead of `texture` when set (a camera's or a video's target; scene data names it as
  // "Name" or "Name@WxH").
  std::shared_ptr<RenderTexture> renderTexture;
  Vector4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates

  void SetTexture(std::shared_ptr<Texture> t) {
    texture = std::move(t);
    renderTexture.reset();
  }
  void SetTexture(std::shared_ptr<RenderTexture> t) { renderTexture = std::move(t); }

  void PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;
  std::shared_ptr<Texture> MainTexture() const override;

  static void Reflect(TypeBuilder<RawImage>& t);
};

}  // namespace engine
