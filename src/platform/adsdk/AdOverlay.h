// What the ad SDK stand-ins put on screen: a full-screen test ad naming its network and format with
// a close button (a rewarded one counts down before it pays and before it can be closed), labelled
// strips for banners, and the mediation debugger's panel of units and their states. Lives on one
// overlay canvas above the game that survives scene loads; created in the current world on first use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine::adsdk {

struct FullScreenAdView {
  std::string network;  // "AppLovin MAX", "LevelPlay"
  std::string format;   // "Interstitial", "Rewarded", "App Open"
  std::string unit;
  // Seconds before the reward is earned and the ad can be closed; 0 for ads without a reward.
  float countdownSeconds = 0;
  // Called once when the ad goes away; `completed` tells a rewarded ad ran its whole countdown.
  std::function<void(bool completed)> onClosed;
};

class AdOverlay {
 public:
  // Shows a full-screen ad over everything (replacing one that is up, which closes uncompleted).
  // While it is up the game has the app's pause notification (adsdk.json "PauseAppDuringAds").
  static void ShowFullScreen(FullScreenAdView view);
  static bool FullScreenShowing();
  // The caption of the ad on screen ("TEST AD - LevelPlay - Interstitial"), empty when none.
  static std::string FullScreenCaption();
  // What the close button does; ignored while a rewarded countdown runs. Returns whether it closed.
  static bool CloseFullScreen();
  // Closes whatever is up, countdown or not (the app quits, a test gives up).
  static void DismissFullScreen();
  // Advances the countdown and the automatic close; called once per frame with unscaled time.
  static void Tick(float unscaledDelta);
  // Closes every shown full-screen ad by itself after this many seconds (0: never). The automated
  // player turns it on so unattended runs go on past an ad.
  static void SetAutoCloseSeconds(float seconds);

  // One banner strip per key, at the top or bottom centre, `width` canvas units wide.
  static void ShowBanner(const std::string& key, const std::string& caption, bool top, float width);
  static void HideBanner(const std::string& key);
  static bool BannerShowing(const std::string& key);
  static std::vector<std::string> BannerCaptions();

  static void ShowDebugger(const std::string& title, const std::vector<std::string>& lines);
  static void HideDebugger();
  static bool DebuggerShowing();
  static std::string DebuggerText();

  // The overlay's root (null before first use in this world); tests click its buttons.
  static GameObject* Root();
  static GameObject* CloseButton();
};

// Runs the overlay's per-frame work; sits on the overlay root.
class AdOverlayView final : public Behaviour {
  ENGINE_TYPE(AdOverlayView, Behaviour)

 public:
  void Update() override;
  static void Reflect(TypeBuilder<AdOverlayView>& t);
};

}  // namespace engine::adsdk
