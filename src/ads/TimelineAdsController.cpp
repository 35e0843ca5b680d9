// TimelineAdsController: banner control around cut-scenes.
#include "ads/TimelineAdsController.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "platform/core/Registrar.h"

namespace {
// Shows the banner when the object is enabled and hides it when disabled. Both handlers ask this
// gate, which returns null, so that nothing happens, when no-ads is bought, an instance is absent
// or the banner type is not None.
AddsCalling* WhenBannersOff() {
  AddsCalling* calling = AddsCalling::Instance();
  Adds* adds = Adds::Instance();
  if (!calling || calling->NoAdsPurchased() || !adds || adds->Banner != Adds::BannerType::None) return nullptr;
  return calling;
}
}  // namespace

void TimelineAdsController::OnEnable() {
  if (AddsCalling* calling = WhenBannersOff()) calling->ShowBanner();
}

void TimelineAdsController::OnDisable() {
  if (AddsCalling* calling = WhenBannersOff()) calling->HideBanner();
}

BC_REGISTER(TimelineAdsController)
