// A pulsing transparency on a hint object: every half second the material fades out, then back in
// to half opacity. Fades overlap when they last longer than the half second; the latest write wins.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

class MaterialFader : public engine::Behaviour {
  ENGINE_TYPE(MaterialFader, engine::Behaviour)

 public:
  engine::Ref<engine::Renderer> meshRenderer;
  float fadeDuration = 1;
  std::shared_ptr<engine::Material> material;
  engine::Color originalColor{1, 1, 1, 1};

  void Start() override;
  void StartTutorialFade();
  void FadeMaterial(float targetAlpha, std::function<void()> onComplete = {});

  static void Reflect(engine::TypeBuilder<MaterialFader>& t);
};
