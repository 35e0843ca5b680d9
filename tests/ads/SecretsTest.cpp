// The SDK keys and the keystore password come from the secrets settings and never reach a log
// line, the decision log or a file the game writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AdsFixture.h"
#include "ads/AdsManager.h"
#include "ads/SdkKeyManager.h"
#include "platform/core/Log.h"

namespace {

class SecretsTest : public bctest::AdsFixture {
 protected:
  std::vector<std::string> Secrets() {
    std::vector<std::string> s = {SdkKeyManager::GetSdkObject().ApplovinSdkKey, AddIds::KeyPass};
    for (const auto& p : SdkKeyManager::Sdk_Keys()) s.push_back(p.sdkKey);
    return s;
  }
  void ExpectNowhere(const std::vector<std::string>& secrets) {
    for (const auto& line : engine::Log::Captured()) {
      for (const auto& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
    for (const auto& line : AdDecisionLog::Recent()) {
      for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      for (const auto& secret : secrets) EXPECT_EQ(ss.str().find(secret), std::string::npos) << entry.path();
    }
  }
};

TEST_F(SecretsTest, TheSecretsAreSettingsOfTheirFormAndNeverLogged) {
  const auto secrets = Secrets();
  ASSERT_EQ(SdkKeyManager::Sdk_Keys().size(), 4u);
  EXPECT_EQ(SdkKeyManager::GetSdkObject().ApplovinSdkKey.size(), 86u);
  EXPECT_EQ(AddIds::KeyPass.size(), 6u);
  ASSERT_TRUE(SdkKeyManager::GetSDKProperty(SdkKeyManager::Sdk_Keys()[2].AccountName));
  EXPECT_EQ(SdkKeyManager::GetSDKProperty(SdkKeyManager::Sdk_Keys()[2].sdkKey)->AccountName,
            SdkKeyManager::Sdk_Keys()[2].AccountName);
  EXPECT_FALSE(SdkKeyManager::GetSDKProperty("nobody"));

  // A whole start of the real splash scene with every ad line switched on: the MAX adapter starts
  // its SDK with the key, ads load, show and close, a banner loads.
  engine::Log::ForceOn();
  LoadScene("Splash");
  AdSeams::SetAnalytics(&analytics);
  AppLovinAdsManager::Instance()->ShowDebug = true;
  FullNetworks();
  PastFirstRun();
  StepSeconds(8);
  ASSERT_TRUE(engine::adsdk::MaxSdk::IsInitialized()) << "the key reached the SDK";
  AdsManager::Interstitial_Ad();
  engine::adsdk::AdOverlay::DismissFullScreen();
  StepSeconds(2);
  ExpectNowhere(secrets);
}

TEST_F(SecretsTest, AMalformedKeyIsReportedWithoutTheKey) {
  const std::string bad = "short-key-that-is-secret-too";
  engine::Settings::SetOverride("secrets.json", "ApplovinSdkKey", bad);
  BuildAdsLayer();
  StepSeconds(5);
  EXPECT_FALSE(engine::adsdk::MaxSdk::IsInitialized());
  EXPECT_TRUE(Logged("MAX stand-in: the SDK key is missing or malformed"));
  ExpectNowhere({bad});
}

}  // namespace
