// A world with the whole ad layer on one object (as the splash scene carries it), fresh simulated
// networks, a recording analytics sender and recording in-house slots.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdDecisionLog.h"
#include "ads/AdSeams.h"
#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsProvider.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/LevelPlaySdk.h"
#include "platform/adsdk/MaxSdk.h"
#include "platform/files/Settings.h"
#include "platform/net/WebRequest.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

namespace bctest {

struct RecordingAnalytics : IAnalyticsSender {
  std::vector<std::string> labels;
  void LogScreen(const std::string& label) override { labels.push_back(label); }
};

struct RecordingInHouse : IInHouseAds {
  std::vector<std::string> calls;
  std::vector<InHouse> showing;
  void ShowInHouseAd(InHouse slot) override {
    calls.push_back(std::string("show ") + InHouseName(slot));
    showing.push_back(slot);
  }
  void HideInHouseAd(InHouse slot) override {
    calls.push_back(std::string("hide ") + InHouseName(slot));
    std::erase(showing, slot);
  }
  bool HasSlot(InHouse) const override { return true; }
  bool IsShowing(InHouse slot) const override { return std::find(showing.begin(), showing.end(), slot) != showing.end(); }
  void HideAllAndRemoveTiles() override { calls.push_back("hide all"); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

class AdsFixture : public WorldFixture {
 protected:
  AdsFixture() {
    engine::Settings::ClearOverrides();
    engine::adsdk::MaxSdk::Reset();
    engine::adsdk::LevelPlaySdk::Reset();
    AddIds::ResetToBuiltIn();
    AddsCalling::ResetRunState();
    AdsProvider::ResetRunState();
    AdDecisionLog::Clear();
    AdSeams::SetInHouseAds(&inHouse);
    // BC_ADS_LOG=1 prints the ad decisions of a test as `--ads-log` does for the game.
    AdDecisionLog::SetEcho(std::getenv("BC_ADS_LOG") != nullptr);
  }
  ~AdsFixture() override {
    AdSeams::SetInHouseAds(nullptr);
    AdSeams::SetAnalytics(nullptr);
    engine::Settings::ClearOverrides();
  }

  // The ad layer; `addsFields` are extra fields of the settings object ("\"Banner\": \"TopBanner\"").
  void BuildAdsLayer(const std::string& addsFields = "") {
    LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "AdsLayer", "components": [
        {"type": "Adds")" + (addsFields.empty() ? "" : ", " + addsFields) + R"(},
        {"type": "AdsProvider"}, {"type": "AddsCalling"},
        {"type": "AppLovinAdsManager"}, {"type": "LevelPlayAdsManager"}]}]})");
    AdSeams::SetAnalytics(&analytics);
  }
  // Both SDKs initialised and their first reload cycles over (MAX starts 3 s in, LevelPlay 2 s in).
  void StartNetworks() { StepSeconds(6); }

  // Nothing ever fills on either network.
  void EmptyNetworks() {
    engine::adsdk::MaxSdk::Network().Settings().fillRate = 0;
    engine::adsdk::LevelPlaySdk::Network().Settings().fillRate = 0;
  }
  void FullNetworks() {
    engine::adsdk::MaxSdk::Network().Settings().fillRate = 1;
    engine::adsdk::LevelPlaySdk::Network().Settings().fillRate = 1;
  }
  // The first-run miss count has run out on an earlier run.
  void PastFirstRun() { PrefKeys::Write(PrefKeys::Show_Ads, 1); }

  AddsCalling& Facade() { return *AddsCalling::Instance(); }
  AppLovinAdsManager& Max() { return *AppLovinAdsManager::Instance(); }
  LevelPlayAdsManager& LevelPlay() { return *LevelPlayAdsManager::Instance(); }

  // Steps frames until `done` holds, sleeping a little between them so a local server can answer
  // (a cap against hanging, not a timing check).
  bool StepUntil(const std::function<bool()>& done, double wallSeconds = 60) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  bool DecisionLogged(const std::string& part) const {
    for (const auto& l : AdDecisionLog::Recent()) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  RecordingAnalytics analytics;
  RecordingInHouse inHouse;
};

}  // namespace bctest
