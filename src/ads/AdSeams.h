// The doors the game-facing ad entry points forward through: the ad façade and the analytics
// sender register themselves here when they exist; until then (or when they fail) nothing happens.
#pragma once

#include <functional>
#include <string>

class IAdsFacade {
 public:
  virtual ~IAdsFacade() = default;
  virtual void ShowAds() = 0;
  virtual void ShowAdsWithADLoading(float time, bool considerTime) = 0;
  virtual void ShowRewardedAds(std::function<void()> reward) = 0;
  virtual void ShowRating() = 0;
  virtual void ShowNativeRating() = 0;
  virtual void MoreGames() = 0;
  virtual void RestrictAppOpenOnClickedEvents() = 0;
};

class IAnalyticsSender {
 public:
  virtual ~IAnalyticsSender() = default;
  virtual void LogScreen(const std::string& label) = 0;
};

// Where the façade and the sender are found; each registers in its Awake and clears on destroy.
class AdSeams {
 public:
  static IAdsFacade* Facade() { return facade_; }
  static void SetFacade(IAdsFacade* facade) { facade_ = facade; }
  static IAnalyticsSender* Analytics() { return analytics_; }
  static void SetAnalytics(IAnalyticsSender* sender) { analytics_ = sender; }

 private:
  static inline IAdsFacade* facade_ = nullptr;
  static inline IAnalyticsSender* analytics_ = nullptr;
};
