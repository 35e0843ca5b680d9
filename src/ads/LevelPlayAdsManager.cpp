// LevelPlayAdsManager: start-up, reload cycle, callbacks and banner fail-over on the LevelPlay SDK.
#include "ads/LevelPlayAdsManager.h"

#include "ads/AdDecisionLog.h"
#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsProvider.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/InHouseAdsDoor.h"
#include "platform/adsdk/LevelPlaySdk.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"

using namespace engine;
using engine::adsdk::AdInfo;
using engine::adsdk::ErrorInfo;
using engine::adsdk::LevelPlaySdk;

namespace {
// Links the LevelPlay SDK to the ad façade. Start runs StartUp, which subscribes to the SDK's
// events, waits for the ad IDs and then starts the SDK. The SDK's completion event calls LoadAds,
// and ads that close, become unavailable or fail to show call it again, so full-screen ads are
// loaded in ReloadCycle alone. Rewards and banner clicks go to AddsCalling, and a failed banner is
// handed to MAX or the in-house ads.
template <class F>
auto Guard(Ref<LevelPlayAdsManager> self, F f) {
  // The Ref is checked at every event, so a handler that outlives the component does nothing
  // instead of using a dead object. The argument pack lets one wrapper serve events with different
  // argument lists.
  return [self, f](auto&&... args) {
    if (LevelPlayAdsManager* a = self.Get()) f(*a, args...);
  };
}
}  // namespace

LevelPlayAdsManager* LevelPlayAdsManager::Instance() { return _Instance.Get(); }

void LevelPlayAdsManager::Awake() {
  // The first live adapter keeps the role; a later one leaves _Instance alone and is turned away
  // in Start.
  if (!_Instance.Get()) _Instance = Ref<LevelPlayAdsManager>(this);
}

void LevelPlayAdsManager::OnDestroy() {
  // Only the registered adapter clears the reference, so destroying a duplicate leaves the working
  // one reachable.
  if (_Instance.Get() == this) _Instance = {};
}

void LevelPlayAdsManager::OnEnable() {
  Ref<LevelPlayAdsManager> self(this);
  // Added on enable and removed on disable, so a disabled adapter passes no pause state to the
  // SDK.
  pauseListener_ = AddsCalling::onGamePaused.Add([self](bool paused) {
    if (LevelPlayAdsManager* a = self.Get()) a->OnAplicationPaused(paused);
  });
}

void LevelPlayAdsManager::OnDisable() {
  if (pauseListener_) AddsCalling::onGamePaused.Remove(pauseListener_);
  // 0 stands for no listener, which makes a repeated OnDisable harmless.
  pauseListener_ = 0;
}

void LevelPlayAdsManager::Start() {
  // A duplicate stops here; otherwise every SDK event would be handled twice and one reward
  // claimed two times.
  if (_Instance.Get() != this) return;
  StartCoroutine(StartUp());
}

void LevelPlayAdsManager::Line(const std::string& text) { Log::Debug(std::string(kLogPrefix) + text); }

Routine LevelPlayAdsManager::StartUp() {
  // Subscribing comes before Init, so the completion event that starts the first load cannot be
  // missed.
  InitializeAdEvents();
  LevelPlaySdk::SetPauseGame(true);
  // With no link there is no ID file to wait for, so a fixed pause of two seconds replaces the
  // wait.
  if (AddIds::JsonLink.empty()) {
    co_await WaitForSecondsRealtime(2);
  } else {
    // No limit: the ad-ID file's app key must be in place before the SDK starts.
    while (!AdsProvider::Is_JsonLoaded) co_await NextFrame();
  }
  Line("LevelPlay.ValidateIntegration");
  Validate_IronSource();
  LevelPlaySdk::SetMetaData("Pangle_COPPA", "0");
  LevelPlaySdk::SetMetaData("InMobi_AgeRestricted", "false");
  Line("LevelPlay SDK version: " + LevelPlaySdk::GetVersion());
  Line("LevelPlay SDK initialization");
  // The key is read only now, after the wait, so a value set by the ID file is the one used.
  LevelPlaySdk::Init(AddIds::LevelPlayAppkey);
}

void LevelPlayAdsManager::InitializeAdEvents() {
  Ref<LevelPlayAdsManager> self(this);
  auto& e = LevelPlaySdk::On();
  e.SdkInitializationCompletedEvent.Add(Guard(self, [](LevelPlayAdsManager& a) {
    a.Line("I got SdkInitializationCompletedEvent");
    a.LoadAds();
  }));
  // Needs no Guard because the handler touches no adapter.
  e.ImpressionDataReadyEvent.Add([](const adsdk::ImpressionData& d) {
    Log::Debug("LevelPlayAdsManager impression: I got ImpressionDataReadyEvent ToString(): " + d.ToString());
    Log::Debug("LevelPlayAdsManager impression: I got ImpressionDataReadyEvent allData: " + d.allData());
  });
  e.RewardedVideoOnAdOpenedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got RewardedVideoOnAdOpenedEvent With AdInfo " + i.ToString());
  }));
  e.RewardedVideoOnAdClosedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got RewardedVideoOnAdClosedEvent With AdInfo " + i.ToString());
    a.LoadAds();
  }));
  e.RewardedVideoOnAdAvailable.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got RewardedVideoOnAdAvailable With AdInfo " + i.ToString());
  }));
  e.RewardedVideoOnAdUnavailable.Add(Guard(self, [](LevelPlayAdsManager& a) {
    a.Line("I got RewardedVideoOnAdUnavailable");
    // Restarts the cycle even if one is running, which puts off its end; see LoadAds.
    a.LoadAds();
  }));
  e.RewardedVideoOnAdShowFailedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const ErrorInfo& err, const AdInfo& i) {
    a.Line("I got RewardedVideoOnAdShowFailedEvent With Error " + err.ToString() + " And AdInfo " + i.ToString());
    a.LoadAds();
  }));
  e.RewardedVideoOnAdRewardedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const std::string& placement, const AdInfo& i) {
    a.Line("I got RewardedVideoOnAdRewardedEvent With Placement" + placement + "And AdInfo " + i.ToString());
    // The reward hangs on this event alone; closing the ad only reloads.
    if (AddsCalling* calling = AddsCalling::Instance()) calling->ClaimReward();
  }));
  e.RewardedVideoOnAdClickedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const std::string& placement, const AdInfo& i) {
    a.Line("I got RewardedVideoOnAdClickedEvent With Placement" + placement + "And AdInfo " + i.ToString());
  }));
  e.InterstitialOnAdReadyEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got InterstitialOnAdReadyEvent With AdInfo " + i.ToString());
  }));
  e.InterstitialOnAdLoadFailed.Add(Guard(self, [](LevelPlayAdsManager& a, const ErrorInfo& err) {
    a.Line("I got InterstitialOnAdLoadFailed With Error " + err.ToString());
  }));
  e.InterstitialOnAdOpenedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got InterstitialOnAdOpenedEvent With AdInfo " + i.ToString());
  }));
  e.InterstitialOnAdClickedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got InterstitialOnAdClickedEvent With AdInfo " + i.ToString());
  }));
  e.InterstitialOnAdShowSucceededEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got InterstitialOnAdShowSucceededEvent With AdInfo " + i.ToString());
  }));
  e.InterstitialOnAdShowFailedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const ErrorInfo& err, const AdInfo& i) {
    a.Line("I got InterstitialOnAdShowFailedEvent With Error " + err.ToString() + " And AdInfo " + i.ToString());
    a.LoadAds();
  }));
  e.InterstitialOnAdClosedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got InterstitialOnAdClosedEvent With AdInfo " + i.ToString());
    a.LoadAds();
  }));
  e.BannerOnAdLoadedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got BannerOnAdLoadedEvent With AdInfo " + i.ToString());
    // A loaded LevelPlay banner replaces the in-house ones, so both in-house banner slots are
    // cleared.
    InHouseAdsDoor::Hide(InHouse::TopBanner);
    InHouseAdsDoor::Hide(InHouse::SmartBanner);
  }));
  e.BannerOnAdLoadFailedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const ErrorInfo& err) {
    a.Line("I got BannerOnAdLoadFailedEvent With Error " + err.ToString());
    AddsCalling* calling = AddsCalling::Instance();
    // Without the façade or its fail-over switch the failure is recorded and the chain ends here.
    if (!calling || !calling->ShowFailOverBanner) {
      AdDecisionLog::Record("banner", "LevelPlay failed (" + err.message + "); fail-over off, no banner");
      return;
    }
    Adds* adds = Adds::Instance();
    // With Max as the preferred network, MAX is taken to have failed already, so the in-house
    // banner is next. Asking MAX again could send the two networks back and forth. Under any other
    // preference, or without Adds, MAX is asked if its adapter exists.
    if (adds && adds->BannerPrefKey == Adds::AdPrefKey::Max) {
      AdDecisionLog::Record("banner", "fail-over: LevelPlay failed (" + err.message + ") after AppLovin MAX; in-house next");
      calling->ShowInHouseBanner();
    } else if (AppLovinAdsManager* max = AppLovinAdsManager::Instance()) {
      AdDecisionLog::Record("banner", "fail-over: LevelPlay failed (" + err.message + "); AppLovin MAX asked");
      max->ShowBanner();
    }
  }));
  e.BannerOnAdClickedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got BannerOnAdClickedEvent With AdInfo " + i.ToString());
    if (AddsCalling* calling = AddsCalling::Instance()) calling->RestrictAppOpenOnClickedEvents();
  }));
  e.BannerOnAdScreenPresentedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got BannerOnAdScreenPresentedEvent With AdInfo " + i.ToString());
  }));
  e.BannerOnAdScreenDismissedEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got BannerOnAdScreenDismissedEvent With AdInfo " + i.ToString());
  }));
  e.BannerOnAdLeftApplicationEvent.Add(Guard(self, [](LevelPlayAdsManager& a, const AdInfo& i) {
    a.Line("I got BannerOnAdLeftApplicationEvent With AdInfo " + i.ToString());
  }));
}

bool LevelPlayAdsManager::IsInterstitialLoaded() { return LevelPlaySdk::IsInterstitialReady(); }

void LevelPlayAdsManager::ShowInterstitial() {
  // Does nothing when no ad is ready and reports nothing back, so a caller that wants a fallback
  // must ask IsInterstitialLoaded first.
  if (IsInterstitialLoaded()) LevelPlaySdk::ShowInterstitial();
}

bool LevelPlayAdsManager::IsRewardedLoaded() { return LevelPlaySdk::IsRewardedVideoAvailable(); }

void LevelPlayAdsManager::ShowRewarded() {
  if (IsRewardedLoaded()) LevelPlaySdk::ShowRewardedVideo();
}

void LevelPlayAdsManager::LoadAds() {
  // At most one cycle runs. If an ad closes at 0 s and another event arrives at 0.7 s, the first
  // cycle is dropped and the second ends at about 1.7 s. A dropped cycle neither restores the
  // app-open permit nor adds to the count.
  if (reloadCycle_) StopCoroutine(reloadCycle_);
  reloadCycle_ = StartCoroutine(ReloadCycle());
}

// Both tests are needed: the handle is empty before the first cycle and after a finished one, and
// a set handle may belong to a routine that no longer runs.
bool LevelPlayAdsManager::ReloadCycleRunning() const { return reloadCycle_ && IsRoutineRunning(reloadCycle_); }

Routine LevelPlayAdsManager::ReloadCycle() {
  // Unused assets are released before new ads are requested.
  ClearMemory();
  co_await WaitForSeconds(0.5f);
  // Each kind is requested only if it is not ready. After a closed interstitial, a rewarded ad
  // still waiting is kept.
  if (!LevelPlaySdk::IsInterstitialReady()) LevelPlaySdk::LoadInterstitial();
  if (!LevelPlaySdk::IsRewardedVideoAvailable()) LevelPlaySdk::LoadRewardedVideo();
  co_await WaitForSeconds(0.5f);
  // Set half a second after the load requests, whether or not they succeeded, so a network without
  // ads cannot hold back app-open ads.
  if (AddsCalling* calling = AddsCalling::Instance()) calling->CanShowAppOpen = true;
  ++completedCycles_;
  // The cycle empties its own handle, so the next LoadAds has no finished routine to stop.
  reloadCycle_ = {};
}

void LevelPlayAdsManager::ShowBanner() {
  // The façade clears banners first, so a missing Adds or a banner type not handled below leaves
  // the screen without one.
  if (AddsCalling* calling = AddsCalling::Instance()) calling->HideBanner();
  Adds* adds = Adds::Instance();
  if (!adds) return;
  using adsdk::BannerPosition;
  using adsdk::LevelPlayBannerSize;
  if (adds->Banner == Adds::BannerType::TopBanner) {
    // The top banner is Large on an iPad and Banner elsewhere; the smart type has one size for
    // both.
    LevelPlaySdk::LoadBanner(Adds::isIpad() ? LevelPlayBannerSize::Large : LevelPlayBannerSize::Banner, BannerPosition::TopCenter);
  } else if (adds->Banner == Adds::BannerType::SmartBanner) {
    LevelPlaySdk::LoadBanner(LevelPlayBannerSize::Smart, BannerPosition::TopCenter);
  }
}

// The banner is destroyed, not just hidden, so showing it again means a new load through
// ShowBanner.
void LevelPlayAdsManager::HideBanner() { LevelPlaySdk::DestroyBanner(); }

void LevelPlayAdsManager::ClearMemory() { AssetDatabase::ReleaseUnused(); }

void LevelPlayAdsManager::Validate_IronSource() { LevelPlaySdk::ValidateIntegration(); }

void LevelPlayAdsManager::OnAplicationPaused(bool isPaused) {
  Line(std::string("OnApplicationPause = ") + (isPaused ? "True" : "False"));
  LevelPlaySdk::OnApplicationPause(isPaused);
}

void LevelPlayAdsManager::InvokeBannerAgain() {
  // Drops calls still pending under this name, so the banner is not loaded again right after this
  // one. The text must stay equal to the name registered in Reflect.
  CancelInvoke("InvokeBannerAgain");
  ShowBanner();
}

void LevelPlayAdsManager::Reflect(TypeBuilder<LevelPlayAdsManager>& t) {
  t.Operation("LoadAds", &LevelPlayAdsManager::LoadAds)
      .Operation("ShowBanner", &LevelPlayAdsManager::ShowBanner)
      .Operation("HideBanner", &LevelPlayAdsManager::HideBanner)
      .Operation("InvokeBannerAgain", &LevelPlayAdsManager::InvokeBannerAgain)
      .Operation("RepairTheLevelPlayBanner", &LevelPlayAdsManager::RepairTheLevelPlayBanner);
}

BC_REGISTER(LevelPlayAdsManager)
