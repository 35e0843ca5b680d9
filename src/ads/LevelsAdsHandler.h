// A promo tile of the level list: it carries an in-house LevelAd slot, takes one of the first three
// promoted apps (its index), stays out of the list until its ad is ready, then goes back in its place.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class ScrollView;
}
class CrossPromoController;

class LevelsAdsHandler : public engine::Behaviour {
  ENGINE_TYPE(LevelsAdsHandler, engine::Behaviour)

 public:
  engine::Ref<engine::ScrollView> m_ScrollRect;
  engine::Ref<CrossPromoController> m_ScrollViewAdd;
  int32_t SiblingIndex = 0;
  int32_t InhouseIndex = -1;
  bool useVideo = false;

  void Awake() override;
  void AssignIndex();
  // 1 + the largest index among the tiles present (0 while none has one).
  int32_t GetUniqueIndex();
  int32_t GetIndex() const { return InhouseIndex; }

  static void Reflect(engine::TypeBuilder<LevelsAdsHandler>& t);

 private:
  engine::Routine WaitForAd();
  engine::Ref<engine::Transform> parent_;
};
