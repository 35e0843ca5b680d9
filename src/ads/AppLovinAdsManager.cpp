// AppLovinAdsManager: start-up, reload cycle, callbacks and banner fail-over on the MAX SDK.
#include "ads/AppLovinAdsManager.h"

#include "ads/AdDecisionLog.h"
#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/InHouseAdsDoor.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/SdkKeyManager.h"
#include "platform/adsdk/MaxSdk.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace engine;
using engine::adsdk::MaxSdk;

namespace {
// SDK callbacks outlive any one adapter object; each reaches the adapter only while it lives.
template <class F>
auto Guard(Ref<AppLovinAdsManager> self, F f) {
  // Holds the adapter through a Ref, so an event that arrives after its destruction is dropped.
  // Otherwise f gets the adapter first and then the event's own arguments.
  return [self, f](auto&&... args) {
    if (AppLovinAdsManager* a = self.Get()) f(*a, args...);
  };
}

// Picks the next banner source after MAX fails. Does nothing beyond a log entry when AddsCalling
// is absent or has fail-over turned off.
void BannerFailOver(const std::string& why) {
  AddsCalling* calling = AddsCalling::Instance();
  if (!calling || !calling->ShowFailOverBanner) {
    AdDecisionLog::Record("banner", "AppLovin MAX failed (" + why + "); fail-over off, no banner");
    return;
  }
  Adds* adds = Adds::Instance();
  // MAX as the preferred banner network means it was asked first, so LevelPlay is next. Otherwise
  // LevelPlay has had its turn and the in-house banner follows; asking LevelPlay again there could
  // send the two networks round in a circle. Without an Adds object the in-house banner is used as
  // well.
  if (adds && adds->BannerPrefKey == Adds::AdPrefKey::Max) {
    AdDecisionLog::Record("banner", "fail-over: AppLovin MAX failed (" + why + "); LevelPlay asked");
    if (LevelPlayAdsManager* lp = LevelPlayAdsManager::Instance()) lp->ShowBanner();
  } else {
    AdDecisionLog::Record("banner", "fail-over: AppLovin MAX failed (" + why + ") after LevelPlay; in-house next");
    calling->ShowInHouseBanner();
  }
}
}  // namespace

AppLovinAdsManager* AppLovinAdsManager::Instance() { return _Instance.Get(); }

// The first adapter to wake becomes the instance. A later one stays passive: Start and Update
// check for this.
void AppLovinAdsManager::Awake() {
  if (!_Instance.Get()) _Instance = Ref<AppLovinAdsManager>(this);
}

void AppLovinAdsManager::OnDestroy() {
  if (_Instance.Get() == this) _Instance = {};
}

void AppLovinAdsManager::Start() {
  if (_Instance.Get() != this) return;
  // While this handle is set, ReloadCycle takes initialisation to be under way and does not start
  // another.
  pendingInitialisation_ = StartCoroutine(InitializationRoutine(true));
}

void AppLovinAdsManager::Update() {
  // F9 opens the mediation debugger on desktop builds.
  if (_Instance.Get() == this && Input::GetKeyDown(KeyCode::F9)) OpenDebugger();
}

// `keepsHandle` is true for the run begun by Start, which clears pendingInitialisation_ at its
// end. A retry from ReloadCycle passes false, as its handle is not stored there.
Routine AppLovinAdsManager::InitializationRoutine(bool keepsHandle) {
  if (!Adds::HaveMemory()) co_return;
  // Real time, so a game paused by time scale does not hold up the SDK.
  co_await WaitForSecondsRealtime(3);
  // Subscribed before InitializeSdk so that the event cannot fire unheard.
  MaxSdk::OnSdkInitializedEvent().Add(Guard(Ref<AppLovinAdsManager>(this), [](AppLovinAdsManager& a, const adsdk::SdkConfiguration&) {
    a.OnSdkInitialized();
  }));
  // The key goes to the SDK only; it is never written to the log.
  MaxSdk::SetSdkKey(SdkKeyManager::GetSdkObject().ApplovinSdkKey);
  MaxSdk::InitializeSdk();
  Logger("Initializing");
  if (keepsHandle) pendingInitialisation_ = {};
}

// Loads are requested from here, once the SDK has reported that it is ready.
void AppLovinAdsManager::OnSdkInitialized() {
  MaxSdk::SetExtraParameter("pisw", "true");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBanner();
}

// The handlers are attached before the first load so that its result is heard. A failed load is
// only logged; the next attempt comes with a later LoadAds.
void AppLovinAdsManager::InitializeInterstitialAds() {
  Ref<AppLovinAdsManager> self(this);
  auto& e = MaxSdk::Interstitial();
  e.OnAdLoadedEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::AdInfo&) { a.Logger("Loaded Inter"); }));
  e.OnAdLoadFailedEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::ErrorInfo& err) { a.Logger(err.ToString()); }));
  e.OnAdDisplayedEvent.Add([](const std::string&, const adsdk::AdInfo&) {});
  e.OnAdClickedEvent.Add([](const std::string&, const adsdk::AdInfo&) {});
  // A loaded interstitial serves for one showing, so closing it starts the next load. LoadAds
  // covers both full-screen formats, which is why a failed display goes the same way.
  e.OnAdHiddenEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::AdInfo&) { a.LoadAds(); }));
  e.OnAdDisplayFailedEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::ErrorInfo&, const adsdk::AdInfo&) { a.LoadAds(); }));
  LoadInterstitial();
}

void AppLovinAdsManager::InitializeRewardedAds() {
  Ref<AppLovinAdsManager> self(this);
  auto& e = MaxSdk::Rewarded();
  e.OnAdLoadedEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::AdInfo&) { a.Logger("Loaded Rewarded"); }));
  e.OnAdLoadFailedEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::ErrorInfo& err) { a.Logger(err.ToString()); }));
  e.OnAdDisplayedEvent.Add([](const std::string&, const adsdk::AdInfo&) {});
  e.OnAdClickedEvent.Add([](const std::string&, const adsdk::AdInfo&) {});
  e.OnAdRevenuePaidEvent.Add([](const std::string&, const adsdk::AdInfo&) {});
  e.OnAdHiddenEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::AdInfo&) { a.LoadAds(); }));
  e.OnAdDisplayFailedEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::ErrorInfo&, const adsdk::AdInfo&) { a.LoadAds(); }));
  // Not wrapped in Guard: it needs only AddsCalling, so a reward still arrives if this adapter has
  // been destroyed during the ad.
  e.OnAdReceivedRewardEvent.Add([](const std::string&, const adsdk::Reward&, const adsdk::AdInfo&) {
    if (AddsCalling* calling = AddsCalling::Instance()) calling->ClaimReward();
  });
  LoadRewardedAd();
}

// Attaches handlers only. No banner is requested here; ShowBanner creates it.
void AppLovinAdsManager::InitializeBanner() {
  Ref<AppLovinAdsManager> self(this);
  auto& e = MaxSdk::Banner();
  e.OnAdLoadedEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::AdInfo& info) {
    a.Logger("Loaded Banner");
    a.Logger("************************************************* MAX BANNER LOADED IN : " + std::to_string(info.latencyMillis));
    // The network banner has arrived, so any in-house banner standing in for it makes way.
    InHouseAdsDoor::Hide(InHouse::TopBanner);
    InHouseAdsDoor::Hide(InHouse::SmartBanner);
  }));
  e.OnAdLoadFailedEvent.Add(Guard(self, [](AppLovinAdsManager& a, const std::string&, const adsdk::ErrorInfo& err) {
    a.Logger(err.ToString());
    a.Logger("************************************************* MAX BANNER FAILED TO LOADED IN : " + std::to_string(err.latencyMillis));
    // Unlike the full-screen formats, a banner that fails to load is replaced from another source
    // straight away.
    BannerFailOver(err.message);
  }));
  e.OnAdClickedEvent.Add([](const std::string&, const adsdk::AdInfo&) {
    if (AddsCalling* calling = AddsCalling::Instance()) calling->RestrictAppOpenOnClickedEvents();
  });
  e.OnAdRevenuePaidEvent.Add([](const std::string&, const adsdk::AdInfo&) {});
  e.OnAdExpandedEvent.Add([](const std::string&, const adsdk::AdInfo&) {});
  // The store overlay's reset after a collapsed banner has nothing to do on this platform.
  e.OnAdCollapsedEvent.Add([](const std::string&, const adsdk::AdInfo&) {});
}

// The identifier is read from AddIds on each call, because AdsProvider can replace it during the
// run.
bool AppLovinAdsManager::IsInterstitialLoaded() { return MaxSdk::IsInterstitialReady(AddIds::AppLovinInterstitialId); }

void AppLovinAdsManager::ShowInterstitial() {
  // With nothing loaded this does nothing; the caller gets no signal, so whoever needs to know
  // must ask IsInterstitialLoaded first.
  if (IsInterstitialLoaded()) MaxSdk::ShowInterstitial(AddIds::AppLovinInterstitialId);
}

bool AppLovinAdsManager::IsRewardedLoaded() { return MaxSdk::IsRewardedAdReady(AddIds::AppLovinRVId); }

void AppLovinAdsManager::ShowRewarded() {
  // The memory check applies to showing a rewarded ad as well as to loading one; ShowInterstitial
  // has no such check.
  if (Adds::HaveMemory() && IsRewardedLoaded()) MaxSdk::ShowRewardedAd(AddIds::AppLovinRVId);
}

void AppLovinAdsManager::LoadInterstitial() {
  // An ad that is already loaded is kept, so repeated calls do not request it again.
  if (Adds::HaveMemory() && !IsInterstitialLoaded()) MaxSdk::LoadInterstitial(AddIds::AppLovinInterstitialId);
}

void AppLovinAdsManager::LoadRewardedAd() {
  if (Adds::HaveMemory() && !IsRewardedLoaded()) MaxSdk::LoadRewardedAd(AddIds::AppLovinRVId);
}

// A new call stops the cycle in progress and starts over, so when several ads close in quick
// succession, one cycle runs, timed from the last call.
void AppLovinAdsManager::LoadAds() {
  if (reloadCycle_) StopCoroutine(reloadCycle_);
  reloadCycle_ = StartCoroutine(ReloadCycle());
}

bool AppLovinAdsManager::ReloadCycleRunning() const { return reloadCycle_ && IsRoutineRunning(reloadCycle_); }

// Releases unused assets, makes sure the SDK is up, then loads whatever is not ready. With no
// initialisation pending the loads come after 0.2 + 1 seconds, otherwise after 1 second.
Routine AppLovinAdsManager::ReloadCycle() {
  ClearMemory();
  if (!pendingInitialisation_) {
    co_await WaitForSeconds(0.2f);
    if (!MaxSdk::IsInitialized()) {
      // The cycle ends here without loading; once the retry succeeds, OnSdkInitialized requests
      // the ads itself.
      StartCoroutine(InitializationRoutine(false));
      Log::Debug("MaxSdk Not Initialized ! Restarting Intialization");
      // Each way out clears the handle, so that LoadAds does not try to stop a finished routine.
      reloadCycle_ = {};
      co_return;
    }
  }
  co_await WaitForSeconds(1);
  if (Adds::HaveMemory()) {
    if (!IsInterstitialLoaded()) LoadInterstitial();
    if (!IsRewardedLoaded()) LoadRewardedAd();
  }
  // Allows app-open ads again at the end of a full cycle, even when the memory check skipped the
  // loads. The early exit above does not get here.
  if (AddsCalling* calling = AddsCalling::Instance()) calling->CanShowAppOpen = true;
  ++completedCycles_;
  reloadCycle_ = {};
}

// Clears the current banner first, then creates a new one, so a change of banner type or
// identifier takes effect on each call.
void AppLovinAdsManager::ShowBanner() {
  if (AddsCalling* calling = AddsCalling::Instance()) calling->HideBanner();
  const std::string& unit = AddIds::AppLovinBannerId;
  MaxSdk::CreateBanner(unit, adsdk::BannerPosition::TopCenter);
  Adds* adds = Adds::Instance();
  // The width and the adaptive setting go in before ShowBanner, so the banner appears in its final
  // size. A fixed top banner is 468 wide on an iPad and 320 elsewhere; without an Adds object
  // neither setting is made.
  if (adds && adds->Banner == Adds::BannerType::TopBanner) MaxSdk::SetBannerWidth(unit, Adds::isIpad() ? 468 : 320);
  if (adds && adds->Banner == Adds::BannerType::SmartBanner) MaxSdk::SetBannerExtraParameter(unit, "adaptive_banner", "true");
  MaxSdk::ShowBanner(unit);
}

// Destroys the banner rather than hiding it, so showing it again takes the full ShowBanner with
// its CreateBanner call.
void AppLovinAdsManager::HideBanner() { MaxSdk::DestroyBanner(AddIds::AppLovinBannerId); }

void AppLovinAdsManager::ClearMemory() { AssetDatabase::ReleaseUnused(); }

void AppLovinAdsManager::UpdateBannerPos() {
  MaxSdk::UpdateBannerPosition(AddIds::AppLovinBannerId, adsdk::BannerPosition::TopCenter);
}

void AppLovinAdsManager::OpenDebugger() { MaxSdk::ShowMediationDebugger(); }

void AppLovinAdsManager::Logger(const std::string& str) {
  // ShowDebug silences only messages sent through here; the direct Log call in ReloadCycle is not
  // affected.
  if (ShowDebug) Log::Debug(str);
}

void AppLovinAdsManager::Reflect(TypeBuilder<AppLovinAdsManager>& t) {
  t.Field("ShowDebug", &AppLovinAdsManager::ShowDebug)
      .Operation("LoadAds", &AppLovinAdsManager::LoadAds)
      .Operation("ShowBanner", &AppLovinAdsManager::ShowBanner)
      .Operation("HideBanner", &AppLovinAdsManager::HideBanner)
      .Operation("UpdateBannerPos", &AppLovinAdsManager::UpdateBannerPos)
      .Operation("OpenDebugger", &AppLovinAdsManager::OpenDebugger);
}

BC_REGISTER(AppLovinAdsManager)
