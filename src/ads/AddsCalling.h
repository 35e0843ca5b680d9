// The ad façade: decides whether an ad may show (ads removed, first-run miss count, alternation,
// the app-open permit), which network serves it (the remote preference first, the other second),
// and falls back to reloading both networks and an in-house ad when neither has one. Also banners
// and the in-house banner/native slots, hiding everything, store links and pause handling.
// The game reaches it only through AdsManager; the adapters and the ad screens call it directly.
#pragma once

#include <functional>
#include <string>

#include "ads/AdSeams.h"
#include "ads/IAdsInterface.h"
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

class AppLovinAdsManager;
class LevelPlayAdsManager;

class AddsCalling : public engine::Behaviour, public IAdsFacade {
  ENGINE_TYPE(AddsCalling, engine::Behaviour)

 public:
  static AddsCalling* Instance();

  // The pending reward: granted at most once, then cleared.
  static inline engine::RuntimeListeners<> Reward;
  // Forwarded pause notifications (true = paused).
  static inline engine::RuntimeListeners<bool> onGamePaused;
  static inline int32_t callCount = 0;
  static constexpr const char* TestAppId = "ca-app-pub-7215039384410562~4827150396";

  bool ShowFailOverBanner = true;
  bool ShowFailOverNativeBanner = true;
  bool CanShowNativeAd = false;
  // The app-open permit.
  bool CanShowAppOpen = true;
  IAdsInterface* FirstAdNetwork = nullptr;
  IAdsInterface* SecondAdNetwork = nullptr;
  engine::Ref<AppLovinAdsManager> _AppLovinAdsManager;
  engine::Ref<LevelPlayAdsManager> _LevelPlayAdsManager;
  float CurrentTime = 1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // --- full-screen ---------------------------------------------------------------------------------
  void ShowAds() override;
  bool CanShowInterstitialAd();
  // Shows on the first network that has one, else reloads both and shows the in-house ad. Returns
  // what happened, for the decision log.
  std::string InterstitialAds();
  void ShowAdsWithADLoading(float time, bool ConsiderTime) override;
  void ShowInAppsAdds();
  void ShowRewardedAds(std::function<void()> m_Reward) override;
  std::string RewardedAds();
  void ClaimReward();
  void AssignAdNetwork();

  // --- app-open ----------------------------------------------------------------------------------------
  void ShowGamePausedAppOpen();
  void ShowAppOpenAd();
  bool CanShowAppOpenAd();
  void RestrictAppOpen();
  void RestrictAppOpenOnClickedEvents() override;
  void AppOpenState(bool status);

  // --- banners and in-house ------------------------------------------------------------------------------
  void ShowBanner();
  void HideBanner();
  void ShowInHouseBanner();
  void ShowNativeAd();
  void ShowNativeInhouseAd();
  void HideNativeBanner();
  void HideAllAds();
  void InHouseAds();
  bool InhouseDisabled();

  // --- ads removed -------------------------------------------------------------------------------------
  bool NoAdsPurchased();
  void RemoveAdds();

  // --- links and rating ----------------------------------------------------------------------------------
  void ShowRating() override;
  void MoreGames() override;
  void OpenPrivacyPolicy(std::string url);
  void ShowNativeRating() override;
  void RateAtAppstore() {}
  void MoreGamesNative() {}
  void RateHere() {}

  // --- time --------------------------------------------------------------------------------------------
  void StopTheTime();
  void ResumeTheTime();
  // Calls `m_Function` at once and then every `Delay` seconds of real time until `duration` passed.
  engine::Routine RunFunctionForDuration(std::function<void()> m_Function, float duration, float Delay);

  void AdAnalytics(std::string AdType);

  // Back to a new run's in-memory state (tests): counters, pending reward, listeners.
  static void ResetRunState();

  static void Reflect(engine::TypeBuilder<AddsCalling>& t);

 private:
  // Why the ads-removed state holds, or empty when it does not.
  std::string AdsRemovedReason();
  engine::Routine AdLoadingRoutine(float time, bool considerTime);
  engine::Routine DelayedAppOpen();
  engine::Routine ClickReset();
  engine::Routine TimeScaleNudge();
  engine::Routine InHouseBannerRoutine();
  engine::Routine NativeRoutine(bool checked);
  void ReloadBoth(bool levelPlayFirst);
  std::string NetworkName(IAdsInterface* network) const;

  engine::RoutineHandle appOpenCheck_;
  engine::RoutineHandle clickReset_;
  // Misses taken so far this install, for the decision log.
  int32_t missesTaken_ = 0;
  static inline engine::Ref<AddsCalling> _Instance;
};
