// Stand-in for the LevelPlay mediation SDK: the operations and callbacks the game's LevelPlay
// adapter uses, backed by a simulated network (SimulatedNetwork "LevelPlay"). One interstitial, one
// rewarded ad and one banner at a time; every callback is delivered on the main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/SimulatedNetwork.h"

namespace engine::adsdk {

enum class LevelPlayBannerSize { Banner, Large, Smart };

class LevelPlaySdk {
 public:
  // While set, the game's time scale is 0 while a full-screen ad is up, and restored when it closes.
  static void SetPauseGame(bool pause);
  static void ValidateIntegration();
  static void SetMetaData(const std::string& key, const std::string& value);
  static std::string GetMetaData(const std::string& key);
  static std::string GetVersion();
  // Initialises after the network's InitSeconds; an empty app key keeps the SDK uninitialised.
  static void Init(const std::string& appKey);
  static bool IsInitialized();
  static std::string AppKey();

  static bool IsInterstitialReady();
  static void LoadInterstitial();
  static void ShowInterstitial();
  static bool IsRewardedVideoAvailable();
  static void LoadRewardedVideo();
  static void ShowRewardedVideo();

  static void LoadBanner(LevelPlayBannerSize size, BannerPosition position);
  static void DestroyBanner();
  static bool IsBannerShowing();
  static void OnApplicationPause(bool paused);
  static bool ApplicationPaused();

  static std::vector<std::string> DescribeUnits();

  // --- callbacks ----------------------------------------------------------------------------------
  struct Events {
    SdkEvent<> SdkInitializationCompletedEvent;
    SdkEvent<ImpressionData> ImpressionDataReadyEvent;
    SdkEvent<AdInfo> RewardedVideoOnAdOpenedEvent;
    SdkEvent<AdInfo> RewardedVideoOnAdClosedEvent;
    SdkEvent<AdInfo> RewardedVideoOnAdAvailable;
    SdkEvent<> RewardedVideoOnAdUnavailable;
    SdkEvent<ErrorInfo, AdInfo> RewardedVideoOnAdShowFailedEvent;
    SdkEvent<std::string, AdInfo> RewardedVideoOnAdRewardedEvent;  // placement, ad info
    SdkEvent<std::string, AdInfo> RewardedVideoOnAdClickedEvent;
    SdkEvent<AdInfo> InterstitialOnAdReadyEvent;
    SdkEvent<ErrorInfo> InterstitialOnAdLoadFailed;
    SdkEvent<AdInfo> InterstitialOnAdOpenedEvent;
    SdkEvent<AdInfo> InterstitialOnAdClickedEvent;
    SdkEvent<AdInfo> InterstitialOnAdShowSucceededEvent;
    SdkEvent<ErrorInfo, AdInfo> InterstitialOnAdShowFailedEvent;
    SdkEvent<AdInfo> InterstitialOnAdClosedEvent;
    SdkEvent<AdInfo> BannerOnAdLoadedEvent;
    SdkEvent<ErrorInfo> BannerOnAdLoadFailedEvent;
    SdkEvent<AdInfo> BannerOnAdClickedEvent;
    SdkEvent<AdInfo> BannerOnAdScreenPresentedEvent;
    SdkEvent<AdInfo> BannerOnAdScreenDismissedEvent;
    SdkEvent<AdInfo> BannerOnAdLeftApplicationEvent;
  };
  static Events& On();

  static SimulatedNetwork& Network();
  static void Tick();
  static void ClickBanner();
  static void Reset();
};

}  // namespace engine::adsdk
