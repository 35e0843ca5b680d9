// Scales every text under its object (the HUD with its dialogue box) by the text size setting:
// each label keeps the size the scene gave it, times 1 or GameSettings::kLargeText. Copies made
// later from a scaled template (floating tips) come out scaled already.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class TextSizeScaler : public engine::Behaviour {
  ENGINE_TYPE(TextSizeScaler, engine::Behaviour)

 public:
  void Awake() override;
  void Update() override;
  // The scale in force now.
  float Applied() const { return applied_; }

  static void Reflect(engine::TypeBuilder<TextSizeScaler>&) {}

 private:
  void Apply();
  std::vector<std::pair<engine::Ref<engine::Text>, float>> base_;
  float applied_ = 1;
  int shownVersion_ = -1;
};
