// Tween shortcuts for rendering properties: material colours and alpha, and blend-shape weights;
// plus the matching kinds for authored tween sets ("MaterialColor", "MaterialFade", "BlendShape").
#pragma once

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <string>

namespace engine {

class Material;
class SkinnedMeshRenderer;

namespace tween {

// The main colour of a material (every renderer sharing it changes). The tween lives while
// something else holds the material.
Tween MaterialColor(const std::shared_ptr<Material>& material, const Color& to, float duration);
// A named colour property ("_EmissionColor", "_OutlineColor" ...).
Tween MaterialColor(const std::shared_ptr<Material>& material, const std::string& property, const Color& to,
                    float duration);
// Only the alpha of the main colour; a faded opaque material draws blended while below 1.
Tween MaterialFade(const std::shared_ptr<Material>& material, float alpha, float duration);
// One blend-shape weight (0..100); dies with the renderer.
Tween BlendShapeWeight(SkinnedMeshRenderer& renderer, int index, float weight, float duration);

}  // namespace tween

// Registers the tween-set kinds. "MaterialColor" (color) and "MaterialFade" (floatValue) work on
// the target's renderer's own material, so only that object changes; "BlendShape" sets the weight
// `floatValue` of the shape named by `text` (a name or an index) on its skinned renderer.
void RegisterRenderTweenKinds();

}  // namespace engine
