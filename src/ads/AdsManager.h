// The only door through which the game asks for ads and sends analytics labels. Every forward
// except Unload_Resources and ProbabilityCheck discards any failure, a missing façade included,
// so the game plays the same with the ad layer absent, failing or present.
#pragma once

#include <functional>
#include <string>

class AdsManager {
 public:
  static void Interstitial_Ad();
  static void Interstitial_Ad_WithAdLoading(float time, bool ConsiderTime);
  // `m_Reward` may be empty.
  static void Rewarded_Ad(std::function<void()> m_Reward = {});
  static void Analytics(const std::string& str);
  static void Rate_Us();
  // Always forwards when `hasProbility` is false, else on a uniform draw in [0, 1] below 0.5.
  static void ShowNativeRating(bool hasProbility);
  static void MoreGames();
  static void RestrictAppOpen();
  // Releases assets nothing refers to any more.
  static void Unload_Resources();
  // True when a uniform draw in [0, 1] (both ends included) is below `val`.
  static bool ProbabilityCheck(float val);
};
