// MaxSdk: the MAX stand-in's units, callbacks and simulated loads.
#include "platform/adsdk/MaxSdk.h"

#include <map>

#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/LevelPlaySdk.h"
#include "platform/core/Log.h"

namespace engine::adsdk {
namespace {

// Tracks any number of interstitial, rewarded and banner units by id in process-wide state, and
// reports their progress through events queued on a simulated network. Loads and shows of both
// full-screen kinds share the same two helpers, which are handed the matching unit map and event
// set. Banners work differently: creating one starts its load, and it is drawn once it is created,
// loaded and visible, whichever of the last two comes first. A valid key followed by InitializeSdk
// must come before loads can fill, and Tick has to run for anything queued to happen.
constexpr const char* kNetwork = "AppLovin MAX";

enum class UnitState { Empty, Loading, Ready, Showing };
const char* StateName(UnitState s) {
  switch (s) {
    case UnitState::Empty: return "not loaded";
    case UnitState::Loading: return "loading";
    case UnitState::Ready: return "ready";
    case UnitState::Showing: return "showing";
  }
  return "?";
}

// State of one interstitial or rewarded unit. The generation starts at 0 and the first load makes
// it 1, so a freshly made entry matches no queued result.
struct Unit {
  UnitState state = UnitState::Empty;
  uint64_t generation = 0;
  long latencyMillis = 0;
};

// The flags are independent: visible records what the caller asked for and loaded what the network
// delivered. DrawBanner combines them, so the strip appears whichever is set last.
struct BannerUnit {
  bool created = false;
  bool loaded = false;
  bool visible = false;
  BannerPosition position = BannerPosition::TopCenter;
  float width = 320;
  std::map<std::string, std::string> extras;
  uint64_t generation = 0;
  long latencyMillis = 0;
};

struct Sdk {
  SimulatedNetwork network{"Max"};
  std::string sdkKey;
  bool initializing = false;
  bool initialized = false;
  std::map<std::string, std::string> extras;
  std::map<std::string, Unit> interstitials, rewarded;
  std::map<std::string, BannerUnit> banners;
  SdkEvent<SdkConfiguration> onInitialized;
  MaxSdk::FullScreenEvents interstitialEvents, rewardedEvents;
  MaxSdk::BannerEvents bannerEvents;
  // Lives outside the banner entries because CreateBanner overwrites the whole entry. A counter
  // inside it would restart and hand a replaced load's number out again.
  uint64_t bannerSerial = 0;  // tells a re-created banner's load from the one it replaced
};

// Queued lambdas keep references to the unit maps and event sets in here; these members last until
// the program ends, even when Reset empties them.
Sdk& S() {
  static Sdk sdk;
  return sdk;
}

// Checks the form only: exactly 86 characters, each an ASCII letter, digit, underscore or hyphen.
// An empty key fails on length.
bool KeyLooksValid(const std::string& key) {
  if (key.size() != 86) return false;
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

AdInfo Info(const std::string& unit, const char* format, long latency) {
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = format;
  info.networkName = "Simulated MAX network";
  info.revenue = 0.0015;
  info.latencyMillis = latency;
  return info;
}

ErrorInfo Error(int code, std::string message, long latency = 0) { return ErrorInfo{code, std::move(message), latency}; }

// Looking the unit up creates it on first use, so ids need no registration. An uninitialised SDK
// answers with a queued failure and leaves the unit Empty, ready for a later attempt.
void Load(std::map<std::string, Unit>& units, const std::string& unitId, AdFormat format, MaxSdk::FullScreenEvents& events) {
  Sdk& s = S();
  Unit& u = units[unitId];
  if (u.state != UnitState::Empty) return;  // loading, ready or on screen: nothing to do
  const char* formatName = AdFormatName(format);
  if (!s.initialized) {
    s.network.After(0, [&events, unitId] { events.OnAdLoadFailedEvent.Invoke(unitId, Error(-5601, "SDK not initialized")); });
    return;
  }
  const LoadOutcome outcome = s.network.NextLoad(format);
  u.state = UnitState::Loading;
  const uint64_t gen = ++u.generation;
  const long latency = static_cast<long>(outcome.latency * 1000);
  s.network.After(outcome.latency, [&units, &events, unitId, gen, outcome, latency, formatName] {
    // The unit is found again by id instead of through a captured reference, because Reset can
    // erase the entry while the load is pending. A re-created entry is Empty and fails the check
    // below.
    Unit& unit = units[unitId];
    if (unit.generation != gen || unit.state != UnitState::Loading) return;
    unit.latencyMillis = latency;
    if (outcome.fill) {
      // The state is settled before listeners run, so one may show the ad from the loaded event,
      // or retry from the failed event, without being turned away.
      unit.state = UnitState::Ready;
      events.OnAdLoadedEvent.Invoke(unitId, Info(unitId, formatName, latency));
    } else {
      unit.state = UnitState::Empty;
      events.OnAdLoadFailedEvent.Invoke(unitId, Error(204, "No Fill", latency));
    }
  });
}

// Only a Ready unit reaches the overlay. An unknown id is created Empty by the lookup and so gets
// the "Ad not ready" failure, as does one still loading.
void Show(std::map<std::string, Unit>& units, const std::string& unitId, AdFormat format, MaxSdk::FullScreenEvents& events) {
  Sdk& s = S();
  Unit& u = units[unitId];
  const char* formatName = AdFormatName(format);
  const AdInfo info = Info(unitId, formatName, u.latencyMillis);
  if (u.state != UnitState::Ready) {
    s.network.After(0, [&events, unitId, info] { events.OnAdDisplayFailedEvent.Invoke(unitId, Error(-24, "Ad not ready"), info); });
    return;
  }
  if (s.network.NextShowFails()) {
    // The loaded ad is spent even though nothing was shown, so the caller must load again before
    // another show.
    u.state = UnitState::Empty;
    s.network.After(0, [&events, unitId, info] { events.OnAdDisplayFailedEvent.Invoke(unitId, Error(-23, "Display failed"), info); });
    return;
  }
  u.state = UnitState::Showing;
  const bool rewarded = format == AdFormat::Rewarded;
  FullScreenAdView view;
  view.network = kNetwork;
  view.format = formatName;
  view.unit = unitId;
  // Zero lets an interstitial be closed straight away; a rewarded ad holds its close button back
  // for the configured seconds.
  view.countdownSeconds = rewarded ? static_cast<float>(s.network.Settings().rewardedSeconds) : 0;
  view.onClosed = [&units, &events, unitId, info, rewarded](bool completed) {
    Sdk& sdk = S();
    // Emptied as soon as the overlay closes, ahead of the queued events, so a listener of the
    // hidden event can start the next load.
    units[unitId].state = UnitState::Empty;
    sdk.network.After(0, [&events, unitId, info, rewarded, completed] {
      // An ad closed before its countdown ends gives no reward, only the hidden event. A completed
      // one delivers the reward first, once or, with duplicateReward, twice, and the hidden event
      // last.
      if (rewarded && completed) {
        const NetworkSettings& ns = S().network.Settings();
        const Reward reward{ns.rewardLabel, ns.rewardAmount};
        events.OnAdReceivedRewardEvent.Invoke(unitId, reward, info);
        if (ns.duplicateReward) events.OnAdReceivedRewardEvent.Invoke(unitId, reward, info);
      }
      events.OnAdHiddenEvent.Invoke(unitId, info);
    });
  };
  AdOverlay::ShowFullScreen(std::move(view));
  // Display and revenue are reported from the queue, after ShowFullScreen has returned.
  s.network.After(0, [&events, unitId, info] {
    events.OnAdDisplayedEvent.Invoke(unitId, info);
    events.OnAdRevenuePaidEvent.Invoke(unitId, info);
  });
}

// Makes the overlay agree with the unit's flags, so every setter can change its field and call
// this without checking the rest. The "max:" prefix keeps these strips apart from LevelPlay's in
// the shared overlay.
void DrawBanner(const std::string& unitId) {
  BannerUnit& b = S().banners[unitId];
  if (b.created && b.loaded && b.visible) {
    AdOverlay::ShowBanner("max:" + unitId, "TEST BANNER - AppLovin MAX",
                          b.position == BannerPosition::TopCenter, b.width);
  } else {
    AdOverlay::HideBanner("max:" + unitId);
  }
}

}  // namespace

void MaxSdk::SetSdkKey(const std::string& sdkKey) { S().sdkKey = sdkKey; }

void MaxSdk::InitializeSdk() {
  Sdk& s = S();
  // A call during or after initialisation is ignored, so the event fires once. A rejected key sets
  // neither flag, which allows another try after SetSdkKey.
  if (s.initialized || s.initializing) return;
  if (!KeyLooksValid(s.sdkKey)) {
    Log::Error("MAX stand-in: the SDK key is missing or malformed; the SDK stays uninitialised");
    return;
  }
  s.initializing = true;
  s.network.After(s.network.Settings().initSeconds, [] {
    Sdk& sdk = S();
    sdk.initializing = false;
    sdk.initialized = true;
    sdk.onInitialized.Invoke(SdkConfiguration{true, "ZZ"});
  });
}

bool MaxSdk::IsInitialized() { return S().initialized; }
void MaxSdk::SetExtraParameter(const std::string& key, const std::string& value) { S().extras[key] = value; }
std::string MaxSdk::GetExtraParameter(const std::string& key) {
  auto it = S().extras.find(key);
  return it == S().extras.end() ? std::string() : it->second;
}

void MaxSdk::LoadInterstitial(const std::string& u) { Load(S().interstitials, u, AdFormat::Interstitial, S().interstitialEvents); }
// Uses find, so asking about an unknown id returns false without adding a unit that DescribeUnits
// would then list.
bool MaxSdk::IsInterstitialReady(const std::string& u) {
  auto it = S().interstitials.find(u);
  return it != S().interstitials.end() && it->second.state == UnitState::Ready;
}
void MaxSdk::ShowInterstitial(const std::string& u) { Show(S().interstitials, u, AdFormat::Interstitial, S().interstitialEvents); }
void MaxSdk::LoadRewardedAd(const std::string& u) { Load(S().rewarded, u, AdFormat::Rewarded, S().rewardedEvents); }
bool MaxSdk::IsRewardedAdReady(const std::string& u) {
  auto it = S().rewarded.find(u);
  return it != S().rewarded.end() && it->second.state == UnitState::Ready;
}
void MaxSdk::ShowRewardedAd(const std::string& u) { Show(S().rewarded, u, AdFormat::Rewarded, S().rewardedEvents); }

void MaxSdk::CreateBanner(const std::string& unitId, BannerPosition position) {
  Sdk& s = S();
  BannerUnit& b = s.banners[unitId];
  // Starting from a blank entry discards width, visibility and extras set earlier, so
  // SetBannerWidth and ShowBanner belong after this call.
  b = BannerUnit{};
  b.created = true;
  b.position = position;
  const uint64_t gen = ++s.bannerSerial;
  b.generation = gen;
  if (!s.initialized) {
    s.network.After(0, [unitId] { S().bannerEvents.OnAdLoadFailedEvent.Invoke(unitId, Error(-5601, "SDK not initialized")); });
    return;
  }
  const LoadOutcome outcome = s.network.NextLoad(AdFormat::Banner);
  const long latency = static_cast<long>(outcome.latency * 1000);
  s.network.After(outcome.latency, [unitId, gen, outcome, latency] {
    BannerUnit& unit = S().banners[unitId];
    // Drops the result of a banner that was destroyed or created again meanwhile. If the first
    // creation took serial 1 and the second 2, the result carrying 1 stops here.
    if (unit.generation != gen || !unit.created) return;
    unit.latencyMillis = latency;
    if (outcome.fill) {
      unit.loaded = true;
      // Draws only if ShowBanner has already been called; otherwise the banner waits, loaded, and
      // the loaded event is still sent.
      DrawBanner(unitId);
      S().bannerEvents.OnAdLoadedEvent.Invoke(unitId, Info(unitId, "Banner", latency));
    } else {
      S().bannerEvents.OnAdLoadFailedEvent.Invoke(unitId, Error(204, "No Fill", latency));
    }
  });
}

void MaxSdk::SetBannerWidth(const std::string& unitId, float width) {
  S().banners[unitId].width = width;
  DrawBanner(unitId);
}
void MaxSdk::SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) {
  S().banners[unitId].extras[key] = value;
}
void MaxSdk::ShowBanner(const std::string& unitId) {
  S().banners[unitId].visible = true;
  DrawBanner(unitId);
}
void MaxSdk::UpdateBannerPosition(const std::string& unitId, BannerPosition position) {
  S().banners[unitId].position = position;
  DrawBanner(unitId);
}
void MaxSdk::DestroyBanner(const std::string& unitId) {
  S().banners.erase(unitId);
  // Erasing the entry alone would leave the strip up, since the overlay keeps its own.
  AdOverlay::HideBanner("max:" + unitId);
}
bool MaxSdk::IsBannerShowing(const std::string& unitId) { return AdOverlay::BannerShowing("max:" + unitId); }

std::vector<std::string> MaxSdk::DescribeUnits() {
  Sdk& s = S();
  std::vector<std::string> lines;
  lines.push_back(std::string("AppLovin MAX: ") + (s.initialized ? "initialised" : s.initializing ? "initialising" : "not initialised"));
  for (auto& [id, u] : s.interstitials) lines.push_back("  Interstitial " + id + ": " + StateName(u.state));
  for (auto& [id, u] : s.rewarded) lines.push_back("  Rewarded " + id + ": " + StateName(u.state));
  for (auto& [id, b] : s.banners) {
    // A banner that is not loaded reads the same whether its load is pending or got no fill; the
    // unit does not record which.
    lines.push_back("  Banner " + id + ": " + (b.loaded ? (b.visible ? "showing" : "loaded") : "loading or failed"));
  }
  return lines;
}

// Gathers the lines at the moment of the call: MAX units first, a blank line, then LevelPlay's.
void MaxSdk::ShowMediationDebugger() {
  std::vector<std::string> lines = DescribeUnits();
  lines.push_back("");
  for (auto& l : LevelPlaySdk::DescribeUnits()) lines.push_back(l);
  AdOverlay::ShowDebugger("Mediation Debugger (test networks)", lines);
}

SdkEvent<SdkConfiguration>& MaxSdk::OnSdkInitializedEvent() { return S().onInitialized; }
MaxSdk::FullScreenEvents& MaxSdk::Interstitial() { return S().interstitialEvents; }
MaxSdk::FullScreenEvents& MaxSdk::Rewarded() { return S().rewardedEvents; }
MaxSdk::BannerEvents& MaxSdk::Banner() { return S().bannerEvents; }
SimulatedNetwork& MaxSdk::Network() { return S().network; }
void MaxSdk::Tick() { S().network.Tick(); }

void MaxSdk::ClickBanner(const std::string& unitId) {
  auto it = S().banners.find(unitId);
  // Needs a loaded banner but not a visible one. The info is copied before queueing, so the click
  // is still delivered if the banner is destroyed first.
  if (it == S().banners.end() || !it->second.loaded) return;
  const AdInfo info = Info(unitId, "Banner", it->second.latencyMillis);
  S().network.After(0, [unitId, info] { S().bannerEvents.OnAdClickedEvent.Invoke(unitId, info); });
}

void MaxSdk::Reset() {
  Sdk& s = S();
  // The strips have to be hidden while the map still holds their ids; once it is cleared there is
  // nothing left to name them by.
  for (auto& [id, b] : s.banners) AdOverlay::HideBanner("max:" + id);
  s.network.Reset();
  s.sdkKey.clear();
  s.initializing = s.initialized = false;
  s.extras.clear();
  s.interstitials.clear();
  s.rewarded.clear();
  s.banners.clear();
  s.onInitialized.Clear();
  // Assigning empty sets removes all listeners but keeps the objects where they are, so references
  // returned by Interstitial, Rewarded and Banner remain usable.
  s.interstitialEvents = {};
  s.rewardedEvents = {};
  s.bannerEvents = {};
}

}  // namespace engine::adsdk
