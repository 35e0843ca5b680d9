// AdSdkShowcase: the stand-ins' screens one after another.
#include "platform/adsdk/AdSdkShowcase.h"

#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/LevelPlaySdk.h"
#include "platform/adsdk/MaxSdk.h"
#include "platform/core/Registrar.h"

namespace engine::adsdk {
namespace {
// A well-formed key of the showcase's own; it unlocks nothing.
constexpr const char* kShowcaseKey =
    "showcase-key-0000000000000000000000000000000000000000000000000000000000000000000000000";
constexpr const char* kRewardedUnit = "5c0ffee5c0ffee00";
constexpr const char* kBannerUnit = "ba22e2ba22e2ba22";
}  // namespace

void AdSdkShowcase::Start() { StartCoroutine(Run()); }

Routine AdSdkShowcase::Run() {
  MaxSdk::Reset();
  LevelPlaySdk::Reset();
  MaxSdk::SetSdkKey(kShowcaseKey);
  MaxSdk::InitializeSdk();
  LevelPlaySdk::Init("5h0wca5e0");
  co_await WaitUntil([] { return MaxSdk::IsInitialized() && LevelPlaySdk::IsInitialized(); });
  for (AdFormat f : {AdFormat::Banner, AdFormat::Rewarded, AdFormat::Interstitial}) {
    MaxSdk::Network().ScriptLoad(f, {true, 0.1});
    LevelPlaySdk::Network().ScriptLoad(f, {true, 0.1});
  }
  MaxSdk::CreateBanner(kBannerUnit, BannerPosition::TopCenter);
  MaxSdk::SetBannerWidth(kBannerUnit, 320);
  MaxSdk::ShowBanner(kBannerUnit);
  LevelPlaySdk::LoadBanner(LevelPlayBannerSize::Large, BannerPosition::BottomCenter);
  MaxSdk::LoadRewardedAd(kRewardedUnit);
  LevelPlaySdk::LoadInterstitial();
  co_await WaitUntil([] { return MaxSdk::IsRewardedAdReady(kRewardedUnit); });
  co_await WaitForSecondsRealtime(1);
  MaxSdk::ShowRewardedAd(kRewardedUnit);
  // Left up a little past its countdown (the close button is back), then closed as a player would.
  co_await WaitForSecondsRealtime(static_cast<float>(MaxSdk::Network().Settings().rewardedSeconds) + 1.5f);
  AdOverlay::CloseFullScreen();
  MaxSdk::ShowMediationDebugger();
}

void AdSdkShowcase::Reflect(TypeBuilder<AdSdkShowcase>&) {}

}  // namespace engine::adsdk

BC_REGISTER(engine::adsdk::AdSdkShowcase)
