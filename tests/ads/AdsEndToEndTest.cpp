// The ad layer in the real scenes, driven as a player drives it: the splash starts the layer with
// the local services, the menu's play button brings a test ad, the player closes it and plays on;
// the labels reach the collector.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesServer.h"
#include "ads/AdsFixture.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/scene/SceneManager.h"
#include "support/UiInput.h"

namespace {

class AdsEndToEndTest : public bctest::AdsFixture {};

TEST_F(AdsEndToEndTest, PlayFromTheMenuShowsATestAdTheCloseButtonEndsItAndTheLabelsArrive) {
  const std::string data = dataDir() + "/services";
  std::filesystem::create_directories(data + "/ads");
  std::ofstream(data + "/ads/adids.json") << R"({"Android": [{"ad_miss_count": "0", "ad_provider": "max"}]})";
  ServicesServer server(data);
  ASSERT_GT(server.Start(), 0);
  engine::Settings::SetOverride("services.json", "Base", server.BaseUrl());
  AddIds::ResetToBuiltIn();
  engine::AnalyticsClient::Reset();

  LoadScene("Splash");
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name == "MainMenu"; }));
  ASSERT_TRUE(AdsProvider::Is_JsonLoaded);
  EXPECT_EQ(Adds::Instance()->PrefKey, Adds::AdPrefKey::Max) << "the remote preference is in force";
  FullNetworks();
  StepSeconds(3);  // both networks started and loaded

  engine::GameObject* play = FindPath("Canvas/Play");
  ASSERT_TRUE(play);
  bctest::Click(*this, *play);
  EXPECT_EQ(engine::adsdk::AdOverlay::FullScreenCaption(), "TEST AD - AppLovin MAX - Interstitial");
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name == "GamePlay"; }));
  EXPECT_TRUE(engine::adsdk::AdOverlay::FullScreenShowing()) << "the ad stays up over the scene change";
  bctest::Click(*this, *engine::adsdk::AdOverlay::CloseButton());
  EXPECT_FALSE(engine::adsdk::AdOverlay::FullScreenShowing());
  StepSeconds(2);
  EXPECT_TRUE(AddsCalling::Instance()->CanShowAppOpen) << "the reload after the ad set the permit again";

  engine::AnalyticsClient::Flush();
  std::string all;
  StepUntil([&] {
    all.clear();
    for (const auto& b : server.Batches()) all += b;
    return all.find("\"InGameplay\"") != std::string::npos;
  });
  for (const char* label : {"MainMenu", "ClickedPlayButton", "ad_impression", "InGameplay"}) {
    EXPECT_NE(all.find(std::string("\"") + label + "\""), std::string::npos) << label;
  }
}

}  // namespace
