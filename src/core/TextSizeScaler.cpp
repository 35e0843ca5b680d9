// TextSizeScaler: remembered sizes, scaled when the setting changes.
#include "core/TextSizeScaler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "shell/GameSettings.h"

using namespace engine;

void TextSizeScaler::Awake() {
  // Sizes are recorded once, before the first Apply, so they are the unscaled ones.
  for (Text* t : GetGameObject().GetComponentsInChildren<Text>(true)) base_.emplace_back(Ref<Text>(t), t->fontSize);
  Apply();
}

void TextSizeScaler::Update() {
  if (shownVersion_ != GameSettings::Version()) Apply();
}

void TextSizeScaler::Apply() {
  shownVersion_ = GameSettings::Version();
  const float scale = GameSettings::TextScale();
  if (scale == applied_) return;
  // Scaling starts from the recorded size, so changes never add up: at a scale of 1.5 a size of 20
  // becomes 30, and back at 1 it is 20 again.
  for (auto& [ref, size] : base_) {
    if (Text* t = ref.Get()) t->fontSize = size * scale;
  }
  applied_ = scale;
}

BC_REGISTER(TextSizeScaler)
