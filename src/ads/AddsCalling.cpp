// AddsCalling: the show rules, the network order and the fallbacks.
#include "ads/AddsCalling.h"

#include "ads/AdDecisionLog.h"
#include "ads/AdLoadingPrompt.h"
#include "ads/PopupView.h"
#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AdsManager.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/InHouseAdsDoor.h"
#include "ads/LevelPlayAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/files/Settings.h"
#include "shell/PrefKeys.h"

using namespace engine;

AddsCalling* AddsCalling::Instance() { return _Instance.Get(); }

void AddsCalling::Awake() {
  if (!_Instance.Get()) _Instance = Ref<AddsCalling>(this);
  // Only the registered instance takes the seam, so Instance() and the façade the game reaches are
  // the same object.
  if (_Instance.Get() == this) AdSeams::SetFacade(this);
}

void AddsCalling::Start() {
  // Either handle may still be empty after this; AssignAdNetwork then looks the adapter up again.
  _AppLovinAdsManager = Ref<AppLovinAdsManager>(AppLovinAdsManager::Instance());
  _LevelPlayAdsManager = Ref<LevelPlayAdsManager>(LevelPlayAdsManager::Instance());
}

void AddsCalling::OnDestroy() {
  if (_Instance.Get() != this) return;
  _Instance = {};
  // The seam is cleared only if it still points here, so a façade set by someone else stays in
  // place.
  if (AdSeams::Facade() == this) AdSeams::SetFacade(nullptr);
}

// Only the static state is reset; missesTaken_ and the app-open permit belong to the instance and
// keep their values.
void AddsCalling::ResetRunState() {
  Reward.Clear();
  onGamePaused.Clear();
  callCount = 0;
}

// --- ads removed ------------------------------------------------------------------------------------

std::string AddsCalling::AdsRemovedReason() {
  // The first reason that holds is the one logged, with the remote switch ahead of the two stored
  // preferences. Without an Adds object the remote switch counts as not set.
  if (Adds* adds = Adds::Instance(); adds && adds->DisableAds == Adds::Status::Yes) return "ads switched off remotely (Disable_Ads)";
  if (PrefKeys::Read(PrefKeys::SubscriptionOffer) != 0) return "ads removed (SubscriptionOffer)";
  if (PrefKeys::Read(PrefKeys::adspur) != 0) return "ads removed (adspur)";
  return "";
}

bool AddsCalling::NoAdsPurchased() { return !AdsRemovedReason().empty(); }

void AddsCalling::RemoveAdds() {
  PrefKeys::Write(PrefKeys::adspur, 1);
  // The stored preference refuses later requests, but ads already on screen have to be taken down
  // separately.
  HideAllAds();
}

bool AddsCalling::InhouseDisabled() {
  Adds* adds = Adds::Instance();
  // Without an Adds object in-house ads count as allowed.
  return adds && adds->DisableInhouse == Adds::Status::Yes;
}

// --- full-screen ------------------------------------------------------------------------------------

void AddsCalling::AssignAdNetwork() {
  // The handles give null if the adapter was absent in Start or has since been destroyed, so the
  // current instance is tried next. The results are raw pointers and may still be null: callers
  // assign them anew before each use and check them.
  IAdsInterface* max = _AppLovinAdsManager.Get();
  IAdsInterface* levelPlay = _LevelPlayAdsManager.Get();
  if (!max) max = AppLovinAdsManager::Instance();
  if (!levelPlay) levelPlay = LevelPlayAdsManager::Instance();
  Adds* adds = Adds::Instance();
  // A missing Adds object gives LevelPlay first, the same order as the default preference
  // IronSource.
  if (adds && adds->PrefKey == Adds::AdPrefKey::Max) {
    FirstAdNetwork = max;
    SecondAdNetwork = levelPlay;
  } else {
    FirstAdNetwork = levelPlay;
    SecondAdNetwork = max;
  }
}

std::string AddsCalling::NetworkName(IAdsInterface* network) const {
  // Both sides are compared as IAdsInterface pointers, the type in which AssignAdNetwork stores
  // them; the null check keeps an absent network from matching an absent adapter.
  if (network && network == static_cast<IAdsInterface*>(AppLovinAdsManager::Instance())) return "AppLovin MAX";
  if (network && network == static_cast<IAdsInterface*>(LevelPlayAdsManager::Instance())) return "LevelPlay";
  return "no network";
}

// This is more than a query: a call can use up a miss, write Show_Ads and advance the alternation.
// Call it once per real request, not to peek.
bool AddsCalling::CanShowInterstitialAd() {
  const std::string removed = AdsRemovedReason();
  if (!removed.empty()) {
    AdDecisionLog::Record("interstitial", "refused: " + removed);
    return false;
  }
  // Show_Ads stays 0 until the misses are used up. With AdsMissCount 1 the first request lowers it
  // to 0 and is refused as "1 of 1"; the second finds 0, writes Show_Ads 1 and goes on. The same
  // flag also unlocks app-open ads.
  if (PrefKeys::Read(PrefKeys::Show_Ads) == 0) {
    if (AddIds::AdsMissCount != 0) {
      --AddIds::AdsMissCount;
      ++missesTaken_;
      AdDecisionLog::Record("interstitial", "held: first-run miss count " + std::to_string(missesTaken_) + " of " +
                                                std::to_string(missesTaken_ + AddIds::AdsMissCount));
      return false;
    }
    PrefKeys::Write(PrefKeys::Show_Ads, 1);
  }
  Adds* adds = Adds::Instance();
  // P100 returns before callCount is touched, so only requests made under the 50 % rule count
  // towards the alternation.
  if (!adds || adds->Ads == Adds::AdsPercentage::P100) return true;
  // The old value decides: 0 is allowed, 1 is refused and logged as request 2, 2 is allowed again.
  const int32_t n = callCount++;
  if (n % 2 != 0) {
    AdDecisionLog::Record("interstitial", "refused: 50 % rule, request " + std::to_string(n + 1) + " of the alternation");
    return false;
  }
  return true;
}

void AddsCalling::ShowAds() {
  if (!CanShowInterstitialAd()) return;
  const std::string what = InterstitialAds();
  AdAnalytics("ad_impression");
  AdDecisionLog::Record("interstitial", what);
}

// The flag sets only the order of the two requests; both adapters are asked to load either way,
// and an absent one is skipped.
void AddsCalling::ReloadBoth(bool levelPlayFirst) {
  LevelPlayAdsManager* lp = LevelPlayAdsManager::Instance();
  AppLovinAdsManager* max = AppLovinAdsManager::Instance();
  if (levelPlayFirst) {
    if (lp) lp->LoadAds();
    if (max) max->LoadAds();
  } else {
    if (max) max->LoadAds();
    if (lp) lp->LoadAds();
  }
}

std::string AddsCalling::InterstitialAds() {
  // Returning from a full-screen ad can arrive as an unpause, which asks for an app-open ad.
  // Withdrawing the permit before showing makes that request fail, so one ad does not lead
  // straight to another.
  RestrictAppOpen();
  AssignAdNetwork();
  if (FirstAdNetwork && FirstAdNetwork->IsInterstitialLoaded()) {
    FirstAdNetwork->ShowInterstitial();
    return "shown: " + NetworkName(FirstAdNetwork) + " (preferred network)";
  }
  if (SecondAdNetwork && SecondAdNetwork->IsInterstitialLoaded()) {
    SecondAdNetwork->ShowInterstitial();
    return "shown: " + NetworkName(SecondAdNetwork) + " (second; " + NetworkName(FirstAdNetwork) + " had none loaded)";
  }
  ReloadBoth(true);
  // Read only for the returned text; InHouseAds makes the same check itself before it shows
  // anything.
  const bool inHouse = !InhouseDisabled();
  InHouseAds();
  return std::string("fallback: neither network had one loaded, both reload; ") +
         (inHouse ? "in-house slot InhouseAd asked" : "in-house ads switched off, nothing shown");
}

void AddsCalling::InHouseAds() {
  if (InhouseDisabled()) return;
  // Banners are taken down first so that none stays up together with the full-screen slot.
  HideBanner();
  InHouseAdsDoor::Show(InHouse::InhouseAd);
  AdsManager::Analytics("Inhouse_Ad_Shown");
  // Gives back the permit that InterstitialAds or RewardedAds withdrew, since no network ad is
  // running. While the InhouseAd slot is showing, CanShowAppOpenAd still refuses.
  CanShowAppOpen = true;
}

// Checks only whether ads are removed. The miss count and the 50 % alternation are neither
// consulted nor advanced.
void AddsCalling::ShowInAppsAdds() {
  const std::string removed = AdsRemovedReason();
  if (!removed.empty()) {
    AdDecisionLog::Record("interstitial", "refused: " + removed);
    return;
  }
  AdDecisionLog::Record("interstitial", "(no gates) " + InterstitialAds());
}

void AddsCalling::ShowAdsWithADLoading(float time, bool ConsiderTime) { StartCoroutine(AdLoadingRoutine(time, ConsiderTime)); }

Routine AddsCalling::AdLoadingRoutine(float time, bool considerTime) {
  // The gate comes before the time stop and the prompt, so a refused request leaves both
  // untouched.
  if (!CanShowInterstitialAd()) co_return;
  if (considerTime) StopTheTime();
  // Without a loading prompt in the scene the wait simply runs.
  if (AdLoadingPrompt* prompt = AdLoadingPrompt::Instance(); prompt && prompt->Panel) prompt->Panel->SetActive(true);
  // Game time may be stopped at this point, so the wait has to run on real time or it would not
  // end.
  co_await WaitForSecondsRealtime(time);
  const std::string what = InterstitialAds();
  AdAnalytics("ad_impression");
  // The prompt is looked up again because the one found before the wait may be gone by now.
  if (AdLoadingPrompt* prompt = AdLoadingPrompt::Instance(); prompt && prompt->Panel) prompt->Panel->SetActive(false);
  AdDecisionLog::Record("interstitial", "after " + std::to_string(static_cast<int>(time * 1000)) + " ms loading: " + what);
  if (considerTime) ResumeTheTime();
}

void AddsCalling::ShowRewardedAds(std::function<void()> m_Reward) {
  // A new reward replaces the pending one, so one completed ad does not pay for two requests. An
  // empty function leaves an earlier pending reward in place.
  if (m_Reward) {
    Reward.Clear();
    Reward.Add(std::move(m_Reward));
  }
  const std::string what = RewardedAds();
  AdAnalytics("ad_reward");
  AdDecisionLog::Record("rewarded", what);
}

std::string AddsCalling::RewardedAds() {
  RestrictAppOpen();
  AssignAdNetwork();
  if (FirstAdNetwork && FirstAdNetwork->IsRewardedLoaded()) {
    FirstAdNetwork->ShowRewarded();
    return "shown: " + NetworkName(FirstAdNetwork) + " (preferred network); reward when it completes";
  }
  if (SecondAdNetwork && SecondAdNetwork->IsRewardedLoaded()) {
    SecondAdNetwork->ShowRewarded();
    return "shown: " + NetworkName(SecondAdNetwork) + " (second; " + NetworkName(FirstAdNetwork) +
           " had none loaded); reward when it completes";
  }
  ReloadBoth(true);
  // Noted before ClaimReward empties the list, otherwise the log would always say that no reward
  // was pending.
  const bool pending = Reward.Count() > 0;
  // With no ad to offer, the player is paid at once rather than left waiting for a completion that
  // will not come.
  ClaimReward();
  InHouseAds();
  return std::string("fallback: neither network had one loaded, both reload; ") +
         (pending ? "reward granted without an ad" : "no reward was pending");
}

void AddsCalling::ClaimReward() {
  // Once the list has been emptied a repeated call pays nothing.
  if (Reward.Count() == 0) return;
  // Cleared before the listeners run, so a listener that asks again cannot be paid twice.
  auto pending = Reward;
  Reward.Clear();
  pending.Invoke();
}

// --- app-open ---------------------------------------------------------------------------------------

void AddsCalling::OnApplicationPause(bool paused) {
  // Only a return to the game queues the app-open check, while the listeners below hear both
  // directions.
  if (!paused) ShowGamePausedAppOpen();
  if (onGamePaused.Count() > 0) onGamePaused.Invoke(paused);
}

void AddsCalling::ShowGamePausedAppOpen() {
  // Restarting the delay merges quick resumes: a second one within 0.25 s replaces the first
  // check, so a single request follows.
  if (appOpenCheck_) StopCoroutine(appOpenCheck_);
  appOpenCheck_ = StartCoroutine(DelayedAppOpen());
}

Routine AddsCalling::DelayedAppOpen() {
  co_await WaitForSecondsRealtime(0.25f);
  // The handle is dropped before going on, so a later resume does not try to stop a routine that
  // has already done its wait.
  appOpenCheck_ = {};
  ShowAppOpenAd();
}

bool AddsCalling::CanShowAppOpenAd() {
  if (!CanShowAppOpen) return false;
  // Stays closed until CanShowInterstitialAd has worked through the first-run misses and written
  // Show_Ads.
  if (PrefKeys::Read(PrefKeys::Show_Ads) == 0) return false;
  if (InHouseAdsDoor::IsShowing(InHouse::InhouseAd)) return false;
  if (InHouseAdsDoor::IsShowing(InHouse::Big)) return false;
  return true;
}

void AddsCalling::ShowAppOpenAd() {
  const std::string removed = AdsRemovedReason();
  if (!removed.empty()) {
    AdDecisionLog::Record("app-open", "refused: " + removed);
    return;
  }
  if (!CanShowAppOpenAd()) {
    // Tests the conditions in the same order as CanShowAppOpenAd, so the logged reason is the
    // first one that failed. A condition added there needs its own text here.
    std::string why = !CanShowAppOpen ? "the app-open permit is not set (a full-screen ad or a click came first)"
                      : PrefKeys::Read(PrefKeys::Show_Ads) == 0 ? "no interstitial has been allowed yet (Show_Ads 0)"
                                                                : "an in-house full-screen ad is on screen";
    AdDecisionLog::Record("app-open", "refused: " + why);
    return;
  }
  // The permit is used up before the ad opens, so the resume after this very ad does not ask for
  // another.
  RestrictAppOpen();
  InHouseAdsDoor::Hide(InHouse::Big);
  StartCoroutine(TimeScaleNudge());
  AssignAdNetwork();
  // An app-open ad is an ordinary interstitial from the same two adapters, chosen in the same
  // order as in InterstitialAds.
  if (FirstAdNetwork && FirstAdNetwork->IsInterstitialLoaded()) {
    FirstAdNetwork->ShowInterstitial();
    AdDecisionLog::Record("app-open", "shown: " + NetworkName(FirstAdNetwork) + " interstitial (preferred network)");
    return;
  }
  if (SecondAdNetwork && SecondAdNetwork->IsInterstitialLoaded()) {
    SecondAdNetwork->ShowInterstitial();
    AdDecisionLog::Record("app-open", "shown: " + NetworkName(SecondAdNetwork) + " interstitial (second network)");
    return;
  }
  // MAX is asked to reload first here, the reverse of the other fallbacks.
  ReloadBoth(false);
  if (!InhouseDisabled()) {
    InHouseAdsDoor::Show(InHouse::Big);
    AdDecisionLog::Record("app-open", "fallback: neither network had one loaded, both reload; in-house slot Big asked");
    return;
  }
  const Scene* scene = World::Current().GetScene(World::Current().ActiveScene());
  // Build index 0 is the first scene, where the rate prompt is held back; a scene that cannot be
  // found is treated the same way.
  if (scene && scene->buildIndex != 0) {
    ShowNativeRating();
    AdDecisionLog::Record("app-open", "fallback: nothing loaded, in-house off; rate prompt instead");
  } else {
    AdDecisionLog::Record("app-open", "fallback: nothing loaded, in-house off, first scene; nothing shown");
  }
}

Routine AddsCalling::TimeScaleNudge() {
  const float remembered = Time::TimeScale();
  // A game paused at scale 0 runs at 1 for half a second of real time and then returns to 0. The
  // wait has to be in real time, as it must not depend on the scale being changed. A scale of 1 or
  // more is not raised.
  if (remembered < 1) Time::SetTimeScale(1);
  co_await WaitForSecondsRealtime(0.5f);
  Time::SetTimeScale(remembered);
}

void AddsCalling::RestrictAppOpen() {
  // A check already queued by ShowGamePausedAppOpen is not stopped; it runs and is refused for
  // want of this permit.
  CanShowAppOpen = false;
  InHouseAdsDoor::Hide(InHouse::Big);
}

void AddsCalling::RestrictAppOpenOnClickedEvents() {
  RestrictAppOpen();
  // Each click starts the two seconds afresh: with clicks at 0 s and 1.5 s the permit returns at
  // 3.5 s, not at 2 s. Without the stop, the first routine would give it back too early.
  if (clickReset_) StopCoroutine(clickReset_);
  clickReset_ = StartCoroutine(ClickReset());
}

Routine AddsCalling::ClickReset() {
  co_await WaitForSeconds(2);
  clickReset_ = {};
  CanShowAppOpen = true;
}

// Sets the permit alone: the Big slot is not hidden, and a ClickReset still waiting will set it to
// true later.
void AddsCalling::AppOpenState(bool status) { CanShowAppOpen = status; }

// --- banners and in-house -----------------------------------------------------------------------------

void AddsCalling::ShowBanner() {
  const std::string removed = AdsRemovedReason();
  if (!removed.empty()) {
    AdDecisionLog::Record("banner", "refused: " + removed);
    return;
  }
  Adds* adds = Adds::Instance();
  // TopBanner and SmartBanner lead to the same network call below; the two differ only for the
  // in-house fail-over.
  if (!adds || adds->Banner == Adds::BannerType::None) {
    AdDecisionLog::Record("banner", "not shown: banner type None");
    return;
  }
  // Only the preferred network is asked, with no second try here on the other one.
  if (adds->BannerPrefKey == Adds::AdPrefKey::Max) {
    if (AppLovinAdsManager* max = AppLovinAdsManager::Instance()) max->ShowBanner();
    AdDecisionLog::Record("banner", "asked of AppLovin MAX (banner preference)");
  } else {
    if (LevelPlayAdsManager* lp = LevelPlayAdsManager::Instance()) lp->ShowBanner();
    AdDecisionLog::Record("banner", "asked of LevelPlay (banner preference)");
  }
}

// No record is kept of which source put up the banner, so both networks and both in-house slots
// are told to hide.
void AddsCalling::HideBanner() {
  if (AppLovinAdsManager* max = AppLovinAdsManager::Instance()) max->HideBanner();
  if (LevelPlayAdsManager* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
  InHouseAdsDoor::Hide(InHouse::TopBanner);
  InHouseAdsDoor::Hide(InHouse::SmartBanner);
}

void AddsCalling::ShowInHouseBanner() { StartCoroutine(InHouseBannerRoutine()); }

Routine AddsCalling::InHouseBannerRoutine() {
  co_await WaitForSecondsRealtime(0.1f);
  // Clears any network banner first, so that the in-house one does not share the screen with it.
  // With type None, or without Adds, the routine ends with nothing shown.
  HideBanner();
  Adds* adds = Adds::Instance();
  if (!adds) co_return;
  if (adds->Banner == Adds::BannerType::TopBanner) {
    InHouseAdsDoor::Show(InHouse::TopBanner);
    AdDecisionLog::Record("banner", "fail-over: in-house slot TopBanner asked");
  } else if (adds->Banner == Adds::BannerType::SmartBanner) {
    InHouseAdsDoor::Show(InHouse::SmartBanner);
    AdDecisionLog::Record("banner", "fail-over: in-house slot SmartBanner asked");
  }
}

void AddsCalling::ShowNativeAd() {
  // CanShowNativeAd starts as false, so this does nothing until other code sets it.
  if (NoAdsPurchased() || !CanShowNativeAd) return;
  StartCoroutine(NativeRoutine(true));
}

// Goes to the same slot as ShowNativeAd but without its two checks, so the caller decides whether
// an ad is allowed.
void AddsCalling::ShowNativeInhouseAd() { StartCoroutine(NativeRoutine(false)); }

Routine AddsCalling::NativeRoutine(bool /*checked*/) {
  co_await WaitForSecondsRealtime(0.1f);
  InHouseAdsDoor::Show(InHouse::Native);
}

void AddsCalling::HideNativeBanner() { InHouseAdsDoor::Hide(InHouse::Native); }

void AddsCalling::HideAllAds() {
  HideBanner();
  HideNativeBanner();
  // The promo tiles are destroyed rather than hidden, so showing a slot again later does not bring
  // them back.
  InHouseAdsDoor::HideAllAndRemoveTiles();
}

// --- links and rating -----------------------------------------------------------------------------------

void AddsCalling::ShowRating() {
  StartCoroutine(TimeScaleNudge());
  Application::OpenURL(Settings::GetString("ads.json", "StorePage", "") + Application::Identifier());
  // The link takes the player out of the game, and coming back would ask for an app-open ad; the
  // permit is withheld for a short while to prevent that.
  RestrictAppOpenOnClickedEvents();
}

void AddsCalling::MoreGames() {
  Application::OpenURL(Settings::GetString("ads.json", "StorePage", "") + Application::Identifier());
  RestrictAppOpenOnClickedEvents();
}

void AddsCalling::OpenPrivacyPolicy(std::string url) {
  Application::OpenURL(url);
  RestrictAppOpenOnClickedEvents();
}

void AddsCalling::ShowNativeRating() {
  if (PopupView* prompt = PopupView::Instance()) {
    prompt->ShowNativeRating();
  } else {
    AdDecisionLog::Record("rate prompt", "skipped: no rate prompt in this scene");
  }
}

// --- time -------------------------------------------------------------------------------------------------

void AddsCalling::StopTheTime() {
  CurrentTime = 1;
  // Remembers the running speed, so a game at 0.5 resumes at 0.5 and one at 1 resumes at 1.
  if (Time::TimeScale() != 1) CurrentTime = Time::TimeScale();
  Time::SetTimeScale(0);
}

void AddsCalling::ResumeTheTime() {
  // If the scale is already 1, someone else has resumed the game and the remembered value is not
  // forced on it.
  if (Time::TimeScale() != 1) Time::SetTimeScale(CurrentTime);
}

// The function is taken by value, so the routine keeps its own copy across the waits.
Routine AddsCalling::RunFunctionForDuration(std::function<void()> m_Function, float duration, float Delay) {
  const double start = Time::RealtimeSinceStartup();
  // Time is checked before each call: duration 1 with Delay 0.4 calls at about 0, 0.4 and 0.8 s,
  // then stops. A duration of 0 makes no call at all.
  while (Time::RealtimeSinceStartup() - start < duration) {
    if (m_Function) m_Function();
    co_await WaitForSecondsRealtime(Delay);
  }
}

void AddsCalling::AdAnalytics(std::string AdType) {
  // The event is sent only while AdmobAppId equals TestAppId, which is the value ResetToBuiltIn
  // sets; once the remote file has put in another id, nothing is sent.
  if (AddIds::AdmobAppId == TestAppId) AdsManager::Analytics(AdType);
}

void AddsCalling::Reflect(TypeBuilder<AddsCalling>& t) {
  // The app-open permit is not a listed field; by name it is changed through operations such as
  // AppOpenState and RestrictAppOpen.
  t.Field("ShowFailOverBanner", &AddsCalling::ShowFailOverBanner)
      .Field("ShowFailOverNativeBanner", &AddsCalling::ShowFailOverNativeBanner)
      .Operation("ShowAds", &AddsCalling::ShowAds)
      .Operation("ShowInAppsAdds", &AddsCalling::ShowInAppsAdds)
      .Operation("ShowAppOpenAd", &AddsCalling::ShowAppOpenAd)
      .Operation("RestrictAppOpen", &AddsCalling::RestrictAppOpen)
      .Operation("RestrictAppOpenOnClickedEvents", &AddsCalling::RestrictAppOpenOnClickedEvents)
      .Operation("AppOpenState", &AddsCalling::AppOpenState)
      .Operation("ShowBanner", &AddsCalling::ShowBanner)
      .Operation("HideBanner", &AddsCalling::HideBanner)
      .Operation("ShowNativeAd", &AddsCalling::ShowNativeAd)
      .Operation("ShowNativeInhouseAd", &AddsCalling::ShowNativeInhouseAd)
      .Operation("HideNativeBanner", &AddsCalling::HideNativeBanner)
      .Operation("HideAllAds", &AddsCalling::HideAllAds)
      .Operation("RemoveAdds", &AddsCalling::RemoveAdds)
      .Operation("ShowRating", &AddsCalling::ShowRating)
      .Operation("MoreGames", &AddsCalling::MoreGames)
      .Operation("OpenPrivacyPolicy", &AddsCalling::OpenPrivacyPolicy)
      .Operation("ShowNativeRating", &AddsCalling::ShowNativeRating)
      .Operation("StopTheTime", &AddsCalling::StopTheTime)
      .Operation("ResumeTheTime", &AddsCalling::ResumeTheTime);
}

BC_REGISTER(AddsCalling)
