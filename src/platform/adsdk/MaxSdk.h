// Stand-in for the AppLovin MAX mediation SDK: the operations and callbacks the game's MAX adapter
// uses, backed by a simulated network (SimulatedNetwork "Max"). Units are addressed by identifier;
// every callback is delivered on the main thread from the per-frame tick. The SDK key is held but
// never written anywhere.
#pragma once

#include <string>
#include <vector>

#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/SimulatedNetwork.h"

namespace engine::adsdk {

class MaxSdk {
 public:
  // --- start-up ---------------------------------------------------------------------------------
  static void SetSdkKey(const std::string& sdkKey);
  // Initialises after the network's InitSeconds; a missing or malformed key keeps the SDK
  // uninitialised (and says so, without the key).
  static void InitializeSdk();
  static bool IsInitialized();
  static void SetExtraParameter(const std::string& key, const std::string& value);
  static std::string GetExtraParameter(const std::string& key);

  // --- full-screen ads --------------------------------------------------------------------------
  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId);
  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId);

  // --- banners ------------------------------------------------------------------------------------
  // Creating a banner starts its load; it appears once loaded and shown.
  static void CreateBanner(const std::string& adUnitId, BannerPosition position);
  static void SetBannerWidth(const std::string& adUnitId, float width);
  static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
  static void ShowBanner(const std::string& adUnitId);
  static void UpdateBannerPosition(const std::string& adUnitId, BannerPosition position);
  static void DestroyBanner(const std::string& adUnitId);
  static bool IsBannerShowing(const std::string& adUnitId);

  // Opens the panel listing every unit of both SDKs with its state.
  static void ShowMediationDebugger();
  // One line per unit ("Interstitial 0123abcd...: ready").
  static std::vector<std::string> DescribeUnits();

  // --- callbacks ----------------------------------------------------------------------------------
  struct FullScreenEvents {
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdDisplayedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
    SdkEvent<std::string, AdInfo> OnAdHiddenEvent;
    SdkEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    SdkEvent<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;  // rewarded only
  };
  struct BannerEvents {
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
    SdkEvent<std::string, AdInfo> OnAdExpandedEvent;
    SdkEvent<std::string, AdInfo> OnAdCollapsedEvent;
  };
  static SdkEvent<SdkConfiguration>& OnSdkInitializedEvent();
  static FullScreenEvents& Interstitial();
  static FullScreenEvents& Rewarded();
  static BannerEvents& Banner();

  // --- the simulation -----------------------------------------------------------------------------
  static SimulatedNetwork& Network();
  // Delivers what is due; called once per frame.
  static void Tick();
  // A banner click as a player would make it (the strip has no button of its own).
  static void ClickBanner(const std::string& adUnitId);
  // Back to a fresh, uninitialised SDK with no listeners (each test, each new run).
  static void Reset();
};

}  // namespace engine::adsdk
