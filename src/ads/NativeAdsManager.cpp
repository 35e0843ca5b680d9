// NativeAdsManager: the late-ad watch after a native-ad screen.
#include "ads/NativeAdsManager.h"

#include "ads/Adds.h"
#include "crosspromo/IH_AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"

using namespace engine;

// Hides a native or smart-banner ad that comes up while its watch flag is set. NativeAdsController
// sets the flags and calls Reset, Update acts on them frame by frame, and ResetRoutine clears them
// when the time is up. The first instance to wake stays the shared one until it is destroyed.
NativeAdsManager* NativeAdsManager::Instance() { return instance_.Get(); }

void NativeAdsManager::Awake() {
  if (!instance_) instance_ = Ref<NativeAdsManager>(this);
}

void NativeAdsManager::OnDestroy() {
  if (instance_.Get() == this) instance_ = {};
}

namespace {
CrossPromoController* Slot(InHouse format) {
  IH_AdsManager* manager = IH_AdsManager::Instance();
  return manager ? manager->Slot(format) : nullptr;
}
bool WindowUp(CrossPromoController* slot) { return slot && slot->PromoWindow && slot->PromoWindow->ActiveSelf(); }
}  // namespace

void NativeAdsManager::Update() {
  Adds* adds = Adds::Instance();
  if (CheckBanner && adds && adds->Banner == Adds::BannerType::None) {
    CrossPromoController* banner = Slot(InHouse::SmartBanner);
    if (WindowUp(banner)) {
      banner->HideInhouseAd();
      CheckBanner = false;
    }
  }
  if (CheckNative) {
    CrossPromoController* native = Slot(InHouse::Native);
    // IsShowing counts too, so an ad can be hidden even when its window is not active.
    if (native && (WindowUp(native) || native->IsShowing)) {
      native->HideInhouseAd();
      CheckNative = false;
    }
  }
}

void NativeAdsManager::Reset() {
  // A new call restarts the wait: calls at 0 s and 3 s clear the flags at 8 s, not 5 s.
  if (reset_) StopCoroutine(reset_);
  reset_ = StartCoroutine(ResetRoutine());
}

Routine NativeAdsManager::ResetRoutine() {
  co_await WaitForSecondsRealtime(5);
  reset_ = {};
  CheckBanner = false;
  CheckNative = false;
}

void NativeAdsManager::Reflect(TypeBuilder<NativeAdsManager>& t) { t.Operation("Reset", &NativeAdsManager::Reset); }

BC_REGISTER(NativeAdsManager)
