// The doors the game-facing ad entry points forward through: the ad façade and the analytics
// sender register themselves here when they exist; until then (or when they fail) nothing happens.
#pragma once

#include <functional>
#include <string>

#include "crosspromo/InHouse.h"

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

// The scene's in-house slots, as the ad façade reaches them (the in-house ad manager registers).
class IInHouseAds {
 public:
  virtual ~IInHouseAds() = default;
  // Shows the slot's ad if the slot exists and is filled.
  virtual void ShowInHouseAd(InHouse slot) = 0;
  virtual void HideInHouseAd(InHouse slot) = 0;
  virtual bool HasSlot(InHouse slot) const = 0;
  virtual bool IsShowing(InHouse slot) const = 0;
  // Hides every slot and destroys the level-list promo tiles.
  virtual void HideAllAndRemoveTiles() = 0;
};

// Where the façade and the sender are found; each registers in its Awake and clears on destroy.
class AdSeams {
 public:
  static IAdsFacade* Facade() { return facade_; }
  static void SetFacade(IAdsFacade* facade) { facade_ = facade; }
  static IAnalyticsSender* Analytics() { return analytics_; }
  static void SetAnalytics(IAnalyticsSender* sender) { analytics_ = sender; }
  static IInHouseAds* InHouseAds() { return inHouse_; }
  static void SetInHouseAds(IInHouseAds* slots) { inHouse_ = slots; }

 private:
  static inline IAdsFacade* facade_ = nullptr;
  static inline IAnalyticsSender* analytics_ = nullptr;
  static inline IInHouseAds* inHouse_ = nullptr;
};
