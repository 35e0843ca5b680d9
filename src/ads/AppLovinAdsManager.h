// The MAX mediation adapter: starts the MAX SDK with the key asset, keeps one interstitial and one
// rewarded ad loaded, reloads after every closed or failed ad, hands rewards and banner clicks back
// to the façade, restores the app-open permit at the end of each reload cycle and fails banners over.
#pragma once

#include <string>

#include "ads/IAdsInterface.h"
#include "platform/core/Component.h"

class AppLovinAdsManager : public engine::Behaviour, public IAdsInterface {
  ENGINE_TYPE(AppLovinAdsManager, engine::Behaviour)

 public:
  static AppLovinAdsManager* Instance();

  // Enables this adapter's own Logger lines.
  bool ShowDebug = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool IsInterstitialLoaded() override;
  void ShowInterstitial() override;
  bool IsRewardedLoaded() override;
  void ShowRewarded() override;
  // Cancels the running reload cycle, if any, and starts a new one.
  void LoadAds();
  void ShowBanner();
  void HideBanner();
  void ClearMemory();
  void UpdateBannerPos();
  void OpenDebugger();
  void Logger(const std::string& str);
  void LoadInterstitial();
  void LoadRewardedAd();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBanner();

  // Reload cycles that ran to their end (tests and the decision log read it).
  int CompletedReloadCycles() const { return completedCycles_; }
  bool ReloadCycleRunning() const;

  static void Reflect(engine::TypeBuilder<AppLovinAdsManager>& t);

 private:
  engine::Routine InitializationRoutine(bool keepsHandle);
  engine::Routine ReloadCycle();
  void OnSdkInitialized();

  engine::RoutineHandle reloadCycle_;
  engine::RoutineHandle pendingInitialisation_;
  int completedCycles_ = 0;
  static inline engine::Ref<AppLovinAdsManager> _Instance;
};
