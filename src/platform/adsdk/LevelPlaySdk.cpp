// LevelPlaySdk: the LevelPlay stand-in's ads, callbacks and simulated loads.
#include "platform/adsdk/LevelPlaySdk.h"

#include <map>

#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/MaxSdk.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"

namespace engine::adsdk {
namespace {

// Keeps one interstitial, one rewarded ad and one banner in a single process-wide state object and
// moves them along with work queued on a simulated network. Public calls change state or queue a
// step; listeners are invoked from the queued steps, which Tick drives, so results arrive after
// the call that caused them. Init has to complete before a load can fill. A full-screen ad then
// goes from Empty through Loading and Ready to Showing, and the overlay's close callback brings it
// back to Empty. The world system at the end ticks this SDK together with MaxSdk.
constexpr const char* kNetwork = "LevelPlay";
constexpr const char* kVersion = "sim-1.0";

enum class AdState { Empty, Loading, Ready, Showing };
const char* StateName(AdState s) {
  switch (s) {
    case AdState::Empty: return "not loaded";
    case AdState::Loading: return "loading";
    case AdState::Ready: return "ready";
    case AdState::Showing: return "showing";
  }
  return "?";
}

// A full-screen slot. The generation goes up with each load that starts, and the queued result
// carries the number it was given, so a result whose number no longer matches is dropped.
struct Ad {
  AdState state = AdState::Empty;
  uint64_t generation = 0;
  long latencyMillis = 0;
};

struct Sdk {
  SimulatedNetwork network{"LevelPlay"};
  bool pauseGame = false;
  // Holds what OnApplicationPause last reported; it is separate from pausedByAd, which records
  // that an ad has set the time scale to 0.
  bool paused = false;
  float savedTimeScale = 1;
  bool pausedByAd = false;
  std::string appKey;
  bool initializing = false;
  bool initialized = false;
  std::map<std::string, std::string> metaData;
  Ad interstitial, rewarded;
  bool bannerLoaded = false;
  // Raised by destroying as well as by loading, so a pending banner load is cancelled simply by no
  // longer matching.
  uint64_t bannerGeneration = 0;
  LevelPlayBannerSize bannerSize = LevelPlayBannerSize::Banner;
  BannerPosition bannerPosition = BannerPosition::TopCenter;
  LevelPlaySdk::Events events;
};

// The state is created on first use and lives until the program ends, outside any World. Queued
// lambdas may therefore hold references to its two Ad slots across frames and scene changes.
Sdk& S() {
  static Sdk sdk;
  return sdk;
}

AdInfo Info(const char* format, long latency) {
  AdInfo info;
  info.adUnitIdentifier = format;
  info.adFormat = format;
  info.networkName = "Simulated LevelPlay network";
  info.placement = "DefaultPlacement";
  info.revenue = 0.0012;
  info.latencyMillis = latency;
  return info;
}

// Starts a load only from Empty, so repeated calls while an ad is loading, ready or on screen do
// nothing and raise no event. The slot stays Empty when the SDK is not initialised, which lets the
// same call succeed later.
void Load(Ad& ad, AdFormat format) {
  Sdk& s = S();
  if (ad.state != AdState::Empty) return;
  const bool rewarded = format == AdFormat::Rewarded;
  if (!s.initialized) {
    // Rewarded ads only report changes of availability; an interstitial says why it failed.
    if (!rewarded) s.network.After(0, [] { S().events.InterstitialOnAdLoadFailed.Invoke(ErrorInfo{508, "SDK not initialized", 0}); });
    return;
  }
  // The outcome is drawn after both guards, so a refused call does not use one up.
  const LoadOutcome outcome = s.network.NextLoad(format);
  ad.state = AdState::Loading;
  const uint64_t gen = ++ad.generation;
  // Seconds become whole milliseconds, with any fraction cut off: 0.25 s is reported as 250.
  const long latency = static_cast<long>(outcome.latency * 1000);
  s.network.After(outcome.latency, [&ad, gen, outcome, latency, rewarded] {
    if (ad.generation != gen || ad.state != AdState::Loading) return;
    ad.latencyMillis = latency;
    Sdk& sdk = S();
    if (outcome.fill) {
      // The state changes before the event, so a listener that shows the ad straight from the
      // ready callback finds it Ready. The no-fill branch likewise empties the slot first, so its
      // listener can load again.
      ad.state = AdState::Ready;
      if (rewarded) {
        sdk.events.RewardedVideoOnAdAvailable.Invoke(Info("Rewarded", latency));
      } else {
        sdk.events.InterstitialOnAdReadyEvent.Invoke(Info("Interstitial", latency));
      }
    } else {
      ad.state = AdState::Empty;
      if (!rewarded) sdk.events.InterstitialOnAdLoadFailed.Invoke(ErrorInfo{509, "No ads to show", latency});
    }
  });
}

// Shows a Ready ad or queues a failure. The ad info is built up front and copied into each lambda,
// so every event of one show carries the same load latency even after the slot is reused.
void Show(Ad& ad, AdFormat format) {
  Sdk& s = S();
  const bool rewarded = format == AdFormat::Rewarded;
  const AdInfo info = Info(rewarded ? "Rewarded" : "Interstitial", ad.latencyMillis);
  auto failed = [rewarded, info](ErrorInfo error) {
    S().network.After(0, [rewarded, info, error] {
      if (rewarded) {
        S().events.RewardedVideoOnAdShowFailedEvent.Invoke(error, info);
      } else {
        S().events.InterstitialOnAdShowFailedEvent.Invoke(error, info);
      }
    });
  };
  if (ad.state != AdState::Ready) {
    failed(ErrorInfo{509, "No ads to show", 0});
    return;
  }
  // A scripted show failure uses up the loaded ad, so another load is needed. For a rewarded ad
  // the loss of availability is queued after the failure event.
  if (s.network.NextShowFails()) {
    ad.state = AdState::Empty;
    failed(ErrorInfo{520, "Show failed", 0});
    if (rewarded) s.network.After(0, [] { S().events.RewardedVideoOnAdUnavailable.Invoke(); });
    return;
  }
  ad.state = AdState::Showing;
  FullScreenAdView view;
  view.network = kNetwork;
  view.format = rewarded ? "Rewarded" : "Interstitial";
  view.unit = "DefaultPlacement";
  view.countdownSeconds = rewarded ? static_cast<float>(s.network.Settings().rewardedSeconds) : 0;
  // Runs when the overlay closes the ad. The slot is emptied and the time scale restored at once,
  // while the events wait in the queue, so their listeners can already load the next ad.
  view.onClosed = [&ad, rewarded, info](bool completed) {
    Sdk& sdk = S();
    ad.state = AdState::Empty;
    // The saved scale is put back only if this SDK paused the game and a world still exists; the
    // flag is cleared either way. With a scale of 0.5 at the pause, the ad runs at 0 and closing
    // returns 0.5.
    if (sdk.pausedByAd && World::CurrentOrNull()) Time::SetTimeScale(sdk.savedTimeScale);
    sdk.pausedByAd = false;
    sdk.network.After(0, [rewarded, info, completed] {
      Sdk& s2 = S();
      if (rewarded) {
        // A closed rewarded ad pays only if its countdown completed. Listeners get the reward
        // before the closed event, and twice for one viewing when duplicateReward is set, so they
        // must tolerate a repeat.
        if (completed) {
          s2.events.RewardedVideoOnAdRewardedEvent.Invoke("DefaultPlacement", info);
          if (s2.network.Settings().duplicateReward) s2.events.RewardedVideoOnAdRewardedEvent.Invoke("DefaultPlacement", info);
        }
        s2.events.RewardedVideoOnAdClosedEvent.Invoke(info);
        s2.events.RewardedVideoOnAdUnavailable.Invoke();
      } else {
        s2.events.InterstitialOnAdClosedEvent.Invoke(info);
      }
    });
  };
  AdOverlay::ShowFullScreen(std::move(view));
  s.network.After(0, [rewarded, info] {
    Sdk& s2 = S();
    // The game is paused one tick after the show, so a caller that sets its own time scale right
    // after asking for the ad (a pause screen sets 0) gets that scale back when the ad closes.
    if (s2.pauseGame && AdOverlay::FullScreenShowing()) {
      s2.savedTimeScale = Time::TimeScale();
      s2.pausedByAd = true;
      Time::SetTimeScale(0);
    }
    if (rewarded) {
      s2.events.RewardedVideoOnAdOpenedEvent.Invoke(info);
    } else {
      s2.events.InterstitialOnAdOpenedEvent.Invoke(info);
      s2.events.InterstitialOnAdShowSucceededEvent.Invoke(info);
    }
    s2.events.ImpressionDataReadyEvent.Invoke(ImpressionData{kNetwork, info.adUnitIdentifier, info.revenue});
  });
}

// Width in canvas units for the overlay strip; the return after the switch covers a value outside
// the enum.
float BannerWidth(LevelPlayBannerSize size) {
  switch (size) {
    case LevelPlayBannerSize::Banner: return 320;
    case LevelPlayBannerSize::Large: return 468;  // the tablet size
    case LevelPlayBannerSize::Smart: return 728;
  }
  return 320;
}
const char* BannerSizeName(LevelPlayBannerSize size) {
  switch (size) {
    case LevelPlayBannerSize::Banner: return "standard";
    case LevelPlayBannerSize::Large: return "large";
    case LevelPlayBannerSize::Smart: return "smart";
  }
  return "?";
}

}  // namespace

void LevelPlaySdk::SetPauseGame(bool pause) { S().pauseGame = pause; }
void LevelPlaySdk::ValidateIntegration() { Log::Debug("LevelPlay stand-in: integration valid (simulated adapters)"); }
void LevelPlaySdk::SetMetaData(const std::string& key, const std::string& value) { S().metaData[key] = value; }
std::string LevelPlaySdk::GetMetaData(const std::string& key) {
  auto it = S().metaData.find(key);
  return it == S().metaData.end() ? std::string() : it->second;
}
std::string LevelPlaySdk::GetVersion() { return kVersion; }

void LevelPlaySdk::Init(const std::string& appKey) {
  Sdk& s = S();
  // Ignoring calls while initialisation is pending keeps a second Init from queueing a second
  // completion event.
  if (s.initialized || s.initializing) return;
  if (appKey.empty()) {
    Log::Error("LevelPlay stand-in: no app key; the SDK stays uninitialised");
    return;
  }
  s.appKey = appKey;
  s.initializing = true;
  s.network.After(s.network.Settings().initSeconds, [] {
    Sdk& sdk = S();
    sdk.initializing = false;
    sdk.initialized = true;
    sdk.events.SdkInitializationCompletedEvent.Invoke();
  });
}

bool LevelPlaySdk::IsInitialized() { return S().initialized; }
std::string LevelPlaySdk::AppKey() { return S().appKey; }
bool LevelPlaySdk::IsInterstitialReady() { return S().interstitial.state == AdState::Ready; }
void LevelPlaySdk::LoadInterstitial() { Load(S().interstitial, AdFormat::Interstitial); }
void LevelPlaySdk::ShowInterstitial() { Show(S().interstitial, AdFormat::Interstitial); }
bool LevelPlaySdk::IsRewardedVideoAvailable() { return S().rewarded.state == AdState::Ready; }
void LevelPlaySdk::LoadRewardedVideo() { Load(S().rewarded, AdFormat::Rewarded); }
void LevelPlaySdk::ShowRewardedVideo() { Show(S().rewarded, AdFormat::Rewarded); }

void LevelPlaySdk::LoadBanner(LevelPlayBannerSize size, BannerPosition position) {
  Sdk& s = S();
  // Clears the old strip before anything else, so a load that fails leaves no banner on screen.
  // With the generation at 4, the destroy makes it 5 and the next line but two makes it 6; a load
  // still waiting with 4 is then ignored.
  DestroyBanner();
  s.bannerSize = size;
  s.bannerPosition = position;
  const uint64_t gen = ++s.bannerGeneration;
  if (!s.initialized) {
    s.network.After(0, [] { S().events.BannerOnAdLoadFailedEvent.Invoke(ErrorInfo{508, "SDK not initialized", 0}); });
    return;
  }
  const LoadOutcome outcome = s.network.NextLoad(AdFormat::Banner);
  const long latency = static_cast<long>(outcome.latency * 1000);
  s.network.After(outcome.latency, [gen, outcome, latency] {
    Sdk& sdk = S();
    if (sdk.bannerGeneration != gen) return;
    if (outcome.fill) {
      sdk.bannerLoaded = true;
      // Size and position are read from the shared state, which still belongs to this load because
      // the generation matched. A filled banner is shown at once, with no separate show call.
      AdOverlay::ShowBanner("levelplay", std::string("TEST BANNER - LevelPlay - ") + BannerSizeName(sdk.bannerSize),
                            sdk.bannerPosition == BannerPosition::TopCenter, BannerWidth(sdk.bannerSize));
      sdk.events.BannerOnAdLoadedEvent.Invoke(Info("Banner", latency));
    } else {
      sdk.events.BannerOnAdLoadFailedEvent.Invoke(ErrorInfo{606, "No ads to show", latency});
    }
  });
}

void LevelPlaySdk::DestroyBanner() {
  Sdk& s = S();
  ++s.bannerGeneration;
  s.bannerLoaded = false;
  AdOverlay::HideBanner("levelplay");
}

bool LevelPlaySdk::IsBannerShowing() { return AdOverlay::BannerShowing("levelplay"); }
void LevelPlaySdk::OnApplicationPause(bool paused) { S().paused = paused; }
bool LevelPlaySdk::ApplicationPaused() { return S().paused; }

std::vector<std::string> LevelPlaySdk::DescribeUnits() {
  Sdk& s = S();
  std::vector<std::string> lines;
  lines.push_back(std::string("LevelPlay ") + kVersion + ": " +
                  (s.initialized ? "initialised" : s.initializing ? "initialising" : "not initialised"));
  lines.push_back(std::string("  Interstitial: ") + StateName(s.interstitial.state));
  lines.push_back(std::string("  Rewarded: ") + StateName(s.rewarded.state));
  lines.push_back(std::string("  Banner: ") + (s.bannerLoaded ? "showing" : "none"));
  return lines;
}

LevelPlaySdk::Events& LevelPlaySdk::On() { return S().events; }
SimulatedNetwork& LevelPlaySdk::Network() { return S().network; }
void LevelPlaySdk::Tick() { S().network.Tick(); }

void LevelPlaySdk::ClickBanner() {
  // A click counts only while a banner is loaded; it is checked now, not when the event is
  // delivered.
  if (!S().bannerLoaded) return;
  S().network.After(0, [] { S().events.BannerOnAdClickedEvent.Invoke(Info("Banner", 0)); });
}

void LevelPlaySdk::Reset() {
  Sdk& s = S();
  AdOverlay::HideBanner("levelplay");
  s.network.Reset();
  s.pauseGame = s.paused = s.pausedByAd = false;
  s.appKey.clear();
  s.initializing = s.initialized = false;
  s.metaData.clear();
  s.interstitial = {};
  s.rewarded = {};
  s.bannerLoaded = false;
  ++s.bannerGeneration;
  // Drops every listener. The Events object is overwritten in place, so a reference obtained from
  // On stays valid, but callers have to subscribe again.
  s.events = {};
}

namespace {
// Delivers both SDKs' callbacks once per frame, before any behaviour's Update.
class AdSdkSystem final : public WorldSystem {
 public:
  int Order() const override { return -90; }
  void OnFrameBegin() override {
    // MAX steps run before LevelPlay steps in each frame. Both SDKs depend on this system: without
    // the ticks, initialisation and loads would stay pending.
    MaxSdk::Tick();
    LevelPlaySdk::Tick();
  }
};
const Registrar kAdSdk(+[] { World::AddDefaultSystem([](World& w) { w.GetSystem<AdSdkSystem>(); }); });
}  // namespace

}  // namespace engine::adsdk
