// NativeAdsController: native-ad screens opening and closing.
#include "ads/NativeAdsController.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/InHouseAdsDoor.h"
#include "ads/NativeAdsManager.h"
#include "platform/core/Registrar.h"

// Opens and closes the native ad with the screen through AddsCalling, and hands over to
// NativeAdsManager on closing. Both handlers do nothing once no-ads is bought. The smart banner
// joins in only while the Adds banner type is None.
void NativeAdsController::OnEnable() {
  AddsCalling* calling = AddsCalling::Instance();
  if (!calling || calling->NoAdsPurchased()) return;
  calling->CanShowNativeAd = true;
  if (NativeAdsManager* manager = NativeAdsManager::Instance()) {
    // Both watches go off before the ad is shown, or the manager's Update would hide it again.
    manager->CheckBanner = false;
    manager->CheckNative = false;
  }
  calling->ShowNativeAd();
  Adds* adds = Adds::Instance();
  if (adds && adds->Banner == Adds::BannerType::None) InHouseAdsDoor::Show(InHouse::SmartBanner);
}

void NativeAdsController::OnDisable() {
  AddsCalling* calling = AddsCalling::Instance();
  if (!calling || calling->NoAdsPurchased()) return;
  calling->CanShowNativeAd = false;
  NativeAdsManager* manager = NativeAdsManager::Instance();
  if (manager) {
    manager->CheckBanner = true;
    manager->CheckNative = true;
  }
  calling->HideNativeBanner();
  Adds* adds = Adds::Instance();
  if (adds && adds->Banner == Adds::BannerType::None) InHouseAdsDoor::Hide(InHouse::SmartBanner);
  // Starts the countdown that ends the two watches switched on above.
  if (manager) manager->Reset();
}

BC_REGISTER(NativeAdsController)
