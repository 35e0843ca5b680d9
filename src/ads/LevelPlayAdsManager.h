// The LevelPlay mediation adapter: starts the LevelPlay SDK once the ad-ID file has been tried (so
// the downloaded app key is used), keeps one interstitial and one rewarded ad loaded, reloads after
// every closed or failed ad, grants rewards, restores the app-open permit at the end of each reload
// cycle, fails banners over, and passes the app's pause state to the SDK.
#pragma once

#include <string>

#include "ads/IAdsInterface.h"
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

class LevelPlayAdsManager : public engine::Behaviour, public IAdsInterface {
  ENGINE_TYPE(LevelPlayAdsManager, engine::Behaviour)

 public:
  static LevelPlayAdsManager* Instance();
  // The fixed start of this adapter's log lines.
  static constexpr const char* kLogPrefix = "LevelPlayAdsManager: ";

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool IsInterstitialLoaded() override;
  void ShowInterstitial() override;
  bool IsRewardedLoaded() override;
  void ShowRewarded() override;
  void LoadAds();
  void ShowBanner();
  void HideBanner();
  void ClearMemory();
  void Validate_IronSource();
  void InitializeAdEvents();
  void OnAplicationPaused(bool isPaused);
  void RepairTheLevelPlayBanner() {}
  void InvokeBannerAgain();

  int CompletedReloadCycles() const { return completedCycles_; }
  bool ReloadCycleRunning() const;

  static void Reflect(engine::TypeBuilder<LevelPlayAdsManager>& t);

 private:
  engine::Routine StartUp();
  engine::Routine ReloadCycle();
  void Line(const std::string& text);

  engine::RoutineHandle reloadCycle_;
  engine::ListenerId pauseListener_ = 0;
  int completedCycles_ = 0;
  static inline engine::Ref<LevelPlayAdsManager> _Instance;
};
