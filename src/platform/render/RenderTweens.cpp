// Material and blend-shape tweens.
#include "platform/render/RenderTweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenSet.h"
#include "platform/tween/Tweens.h"

#include <cstdlib>

namespace engine {
namespace tween {

// The lambdas hold plain pointers: the tween checks its target (the shared material, the
// renderer) before every read and write, and holding the material here would keep it alive.
Tween MaterialColor(const std::shared_ptr<Material>& material, const Color& to, float duration) {
  Material* m = material.get();
  return To<Color>(
      TweenTarget(material), [m] { return m->GetColor(); }, [m](const Color& c) { m->SetColor(c); }, to,
      duration);
}

Tween MaterialColor(const std::shared_ptr<Material>& material, const std::string& property, const Color& to,
                    float duration) {
  // The lambdas copy `property`, since the caller's string may be gone by the time the tween runs.
  Material* m = material.get();
  return To<Color>(
      TweenTarget(material), [m, property] { return m->GetColor(property); },
      [m, property](const Color& c) { m->SetColor(property, c); }, to, duration);
}

Tween MaterialFade(const std::shared_ptr<Material>& material, float alpha, float duration) {
  Material* m = material.get();
  return Alpha(
      TweenTarget(material), [m] { return m->GetColor(); }, [m](const Color& c) { m->SetColor(c); }, alpha,
      duration);
}

Tween BlendShapeWeight(SkinnedMeshRenderer& renderer, int index, float weight, float duration) {
  // Writes go through SetBlendShapeWeight, which clamps to 0..100, so a target of 120 shows as
  // 100.
  SkinnedMeshRenderer* r = &renderer;
  return To<float>(
      TweenTarget(r), [r, index] { return r->GetBlendShapeWeight(index); },
      [r, index](const float& w) { r->SetBlendShapeWeight(index, w); }, weight, duration);
}

}  // namespace tween

// Each factory finds its component on the object and builds the tween from the record; when the
// component is missing it returns an empty Tween.
void RegisterRenderTweenKinds() {
  TweenSet::RegisterKind("MaterialColor", [](const TweenRecord& r, GameObject& g) {
    Renderer* c = ComponentForTween<Renderer>(g, r);
    // GetMaterialPtr swaps in the renderer's own copy the first time, when the tween is built. The
    // renderer then holds that copy, which matters because the tween does not keep it alive.
    return c ? tween::MaterialColor(c->GetMaterialPtr(), r.color, r.duration) : Tween();
  });
  TweenSet::RegisterKind("MaterialFade", [](const TweenRecord& r, GameObject& g) {
    Renderer* c = ComponentForTween<Renderer>(g, r);
    return c ? tween::MaterialFade(c->GetMaterialPtr(), r.floatValue, r.duration) : Tween();
  });
  TweenSet::RegisterKind("BlendShape", [](const TweenRecord& r, GameObject& g) {
    SkinnedMeshRenderer* c = ComponentForTween<SkinnedMeshRenderer>(g, r);
    if (!c) return Tween();
    // The name is looked up first, so a shape called "2" wins over the shape at index 2.
    int index = c->sharedMesh ? c->sharedMesh->GetBlendShapeIndex(r.text) : -1;
    if (index < 0 && !r.text.empty()) {
      char* end = nullptr;
      const long n = std::strtol(r.text.c_str(), &end, 10);
      // The number counts only if it uses up the whole text: "3" gives index 3, while "3a" stops
      // at the 'a' and leaves the index at -1.
      if (end && *end == 0) index = static_cast<int>(n);
    }
    // Also covers a renderer without a mesh, whose count is 0. Checking here reports a bad shape
    // once, when the tween is built; SetBlendShapeWeight would log it again on every write.
    if (index < 0 || index >= c->BlendShapeCount()) {
      Log::Error("Tween \"BlendShape\" on \"" + g.Name() + "\": no blend shape \"" + r.text + "\"");
      return Tween();
    }
    return tween::BlendShapeWeight(*c, index, r.floatValue, r.duration);
  });
}

}  // namespace engine
