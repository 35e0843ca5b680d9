// The "loading ad" prompt shown before a delayed interstitial (the façade switches its panel).
#pragma once

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class AdLoadingPrompt : public engine::Behaviour {
  ENGINE_TYPE(AdLoadingPrompt, engine::Behaviour)

 public:
  static AdLoadingPrompt* Instance();

  engine::Ref<engine::GameObject> Panel;

  void Awake() override;
  void OnDestroy() override;
  void ShowPanel(bool status);

  static void Reflect(engine::TypeBuilder<AdLoadingPrompt>& t);

 private:
  static inline engine::Ref<AdLoadingPrompt> instance_;
};
