// What the UI draws: a coloured, possibly textured set of triangles filling a rect transform. Also
// what pointer hit-testing finds: a graphic whose raycastTarget is on catches touches.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

// Triangles in the graphic's own rect space, before the canvas places them.
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool Empty() const { return indices.empty(); }
  uint32_t AddVertex(const Vector2& position, const Vector2& uv, const Color& color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Corners counter-clockwise from min; uv corners likewise.
  void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
               const Color& color);
};

class Graphic : public UiBehaviour {
  ENGINE_TYPE(Graphic, UiBehaviour)

 public:
  Color color{1, 1, 1, 1};
  // "Catches touches": pointer hit-testing can pick this graphic (even when fully transparent).
  bool raycastTarget = true;

  uint32_t Roles() const override { return kUiRoleGraphic; }

  // Builds the triangles for `rect` (own space); pixelsPerUnit is its canvas's raster scale.
  virtual void PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) = 0;
  // The texture the triangles sample; null draws plain colour.
  virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
  // Whether a point (own space) inside the rectangle counts as a hit.
  virtual bool IsRaycastLocationValid(const Vector2& localPoint, const UiRect& rect) const {
    return rect.Contains(localPoint);
  }

  // A colour multiplier that buttons and sliders use for their press and disabled looks, kept
  // apart from `color` so colour tweens and tints do not fight. Not scene data.
  const Color& Tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

  static void Reflect(TypeBuilder<Graphic>& t);

 private:
  Color tint_{1, 1, 1, 1};
};

// Component-wise product, the way tints and vertex colours combine.
inline Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
