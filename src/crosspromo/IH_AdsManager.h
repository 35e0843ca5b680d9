// The scene's in-house slots by format, and the door through which the ad façade shows and hides
// them (it registers itself as the façade's in-house seam).
#pragma once

#include <vector>

#include "ads/AdSeams.h"
#include "crosspromo/CrossPromoController.h"
#include "platform/core/Component.h"

class IH_AdsManager : public engine::Behaviour, public IInHouseAds {
  ENGINE_TYPE(IH_AdsManager, engine::Behaviour)

 public:
  static IH_AdsManager* Instance();

  engine::Ref<CrossPromoController> Big;
  engine::Ref<CrossPromoController> Native;
  engine::Ref<CrossPromoController> TopBanner;
  engine::Ref<CrossPromoController> SmartBanner;
  engine::Ref<CrossPromoController> InHouseAd;
  engine::Ref<CrossPromoController> Icon;
  std::vector<engine::Ref<CrossPromoController>> promoControllers;

  void Awake() override;
  void OnDestroy() override;

  void ShowInHouseAd(CrossPromoController* slot);
  void HideInHouseAd(CrossPromoController* slot);
  void GetAllCrossPromoInToList();
  void DestroyCrossPromo();
  // The slot of a format: the fields above, or for the other formats (AppOpen, LevelAd) the first
  // slot of that format in the loaded scenes.
  CrossPromoController* Slot(InHouse format) const;

  // IInHouseAds
  void ShowInHouseAd(InHouse slot) override;
  void HideInHouseAd(InHouse slot) override;
  bool HasSlot(InHouse slot) const override;
  bool IsShowing(InHouse slot) const override;
  void HideAllAndRemoveTiles() override;

  static void Reflect(engine::TypeBuilder<IH_AdsManager>& t);

 private:
  static inline engine::Ref<IH_AdsManager> instance_;
};
