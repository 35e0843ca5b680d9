// What the ad façade asks of each mediation adapter for full-screen ads.
#pragma once

class IAdsInterface {
 public:
  virtual ~IAdsInterface() = default;
  virtual bool IsInterstitialLoaded() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedLoaded() = 0;
  virtual void ShowRewarded() = 0;
};
