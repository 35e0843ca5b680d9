// The doors the game-facing ad entry points forward through: the ad façade and the analytics
// sender register themselves here when they exist; until then (or when they fail) nothing happens.
#pragma once

#include <functional>
#include <string>

#include "crosspromo/InHouse.h"
#include "platform/core/Object.h"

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

// One seam's occupant.
template <class I>
class AdSeamHolder {
 public:
  void Set(I* p) {
    pointer_ = p;
    auto* o = dynamic_cast<engine::Object*>(p);
    held_ = o != nullptr;
    handle_ = engine::Ref<engine::Object>(o);
  }
  I* Get() const {
    if (held_ && !handle_.Get()) return nullptr;
    return pointer_;
  }

 private:
  I* pointer_ = nullptr;
  bool held_ = false;
  engine::Ref<engine::Object> handle_;
};

// Where the façade and the sender are found; each registers in its Awake and clears on destroy.
// A world object is held by handle, so a destroyed one is never called even if it forgot to clear
// its seam; anything else (a test's stand-in) is held by pointer and must clear itself.
class AdSeams {
 public:
  static IAdsFacade* Facade() { return facade_.Get(); }
  static void SetFacade(IAdsFacade* facade) { facade_.Set(facade); }
  static IAnalyticsSender* Analytics() { return analytics_.Get(); }
  static void SetAnalytics(IAnalyticsSender* sender) { analytics_.Set(sender); }
  static IInHouseAds* InHouseAds() { return inHouse_.Get(); }
  static void SetInHouseAds(IInHouseAds* slots) { inHouse_.Set(slots); }

 private:
  static inline AdSeamHolder<IAdsFacade> facade_;
  static inline AdSeamHolder<IAnalyticsSender> analytics_;
  static inline AdSeamHolder<IInHouseAds> inHouse_;
};
