// Graphic fields and mesh building helpers.
#include "platform/ui/Graphic.h"

namespace engine {

// Builds indexed triangles for UI meshes and registers the scene fields that graphics share.
// AddVertex returns the index that AddTriangle expects, so vertices come first; AddQuad combines
// both.
uint32_t UiMesh::AddVertex(const Vector2& position, const Vector2& uv, const Color& c) {
  vertices.push_back({position, uv, c});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void UiMesh::AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                     const Color& c) {
  const uint32_t i0 = AddVertex(min, uvMin, c);
  const uint32_t i1 = AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, c);
  const uint32_t i2 = AddVertex(max, uvMax, c);
  const uint32_t i3 = AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, c);
  // Both triangles share the diagonal from min to max and run counter-clockwise when min lies
  // below and left of max.
  AddTriangle(i0, i1, i2);
  AddTriangle(i0, i2, i3);
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
