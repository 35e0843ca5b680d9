// MaterialFader: the repeating fade out and in.
#include "pizza/MaterialFader.h"

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/render/RenderTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Pulses a material's transparency: on each repeat a fade to alpha 0 starts, and its completion
// starts a fade to 0.5. Both go through FadeMaterial, which needs the material that Start takes
// from the renderer; without one, each round only logs an error.
void MaterialFader::Start() {
  if (Renderer* r = meshRenderer.Get()) {
    material = r->GetMaterialPtr();
    originalColor = material->GetColor();
  } else {
    Log::Error("Mesh Renderer is not assigned!");
  }
  InvokeRepeating("StartTutorialFade", 0.5f, 0.5f);
}

void MaterialFader::StartTutorialFade() {
  // With the default fadeDuration of 1, the fade-out begun at 0.5 s is half done when the next one
  // begins at 1.0 s.
  FadeMaterial(0, [this] {
    Log::Debug("Fade-out complete!");
    FadeMaterial(0.5f, [] { Log::Debug("Fade-in complete!"); });
  });
}

void MaterialFader::FadeMaterial(float targetAlpha, std::function<void()> onComplete) {
  if (!material) {
    Log::Error("Material is not assigned or found!");
    return;
  }
  Tween t = tween::MaterialFade(material, targetAlpha, fadeDuration);
  t.SetLink(this);
  if (onComplete) t.OnComplete(std::move(onComplete));
}

void MaterialFader::Reflect(TypeBuilder<MaterialFader>& t) {
  t.Field("meshRenderer", &MaterialFader::meshRenderer)
      .Field("fadeDuration", &MaterialFader::fadeDuration)
      .Operation("StartTutorialFade", &MaterialFader::StartTutorialFade);
}

BC_REGISTER(MaterialFader)
