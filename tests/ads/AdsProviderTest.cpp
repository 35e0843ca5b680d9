// The remote ad-ID file: what each member does, the comparison with the built-in identifiers, and
// every HTTP fault against the local services server (built-in values stay, the game goes on).
#include "ads/AdsProvider.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesServer.h"
#include "ads/AdsFixture.h"

namespace {

using bctest::AdsFixture;
using Json = nlohmann::json;

Json Element(Json members) {
  Json e = {{"AppLovinInterstitialId", AddIds::AppLovinInterstitialId},
            {"AppLovinRVId", AddIds::AppLovinRVId},
            {"AppLovinBannerId", AddIds::AppLovinBannerId},
            {"IronSourceAppKey", AddIds::LevelPlayAppkey},
            {"ad_miss_count", "1"}};
  for (auto& [k, v] : members.items()) {
    if (v.is_null()) {
      e.erase(k);
    } else {
      e[k] = v;
    }
  }
  return e;
}

std::string File(Json element) { return Json{{"Android", Json::array({element})}}.dump(); }

class AdsProviderTest : public AdsFixture {
 protected:
  AdsProvider& Provider() { return *world().FindObjectOfType<AdsProvider>(); }
  // Handles one file as the download does when it arrives whole.
  void Apply(const std::string& text) { Provider().HandleFile(text); }
};

TEST_F(AdsProviderTest, MembersSetTheSwitchesAsTheFileSaysThem) {
  BuildAdsLayer();
  Step();
  struct Case {
    Json members;
    std::function<bool(Adds&)> holds;
    const char* what;
  };
  const std::vector<Case> cases = {
      {{{"Disable_Ads", "YES"}}, [](Adds& a) { return a.DisableAds == Adds::Status::Yes; }, "yes in capitals removes ads"},
      {{{"Disable_Ads", "no"}}, [](Adds& a) { return a.DisableAds == Adds::Status::No; }, "no keeps ads"},
      {{{"Disable_Ads", ""}}, [](Adds& a) { return a.DisableAds == Adds::Status::No; }, "empty keeps ads"},
      {{{"Ads_Percentage", "50"}}, [](Adds& a) { return a.Ads == Adds::AdsPercentage::P50; }, "50 gives P50"},
      {{{"Ads_Percentage", "50.0"}}, [](Adds& a) { return a.Ads == Adds::AdsPercentage::P100; }, "50.0 gives P100"},
      {{{"Ads_Percentage", " 50"}}, [](Adds& a) { return a.Ads == Adds::AdsPercentage::P100; }, "a leading blank gives P100"},
      {{{"Ads_Percentage", 50}}, [](Adds& a) { return a.Ads == Adds::AdsPercentage::P50; }, "a JSON number reads as its text"},
      {{{"ad_provider", "AppLovin"}}, [](Adds& a) { return a.PrefKey == Adds::AdPrefKey::Max; }, "names compare lower-cased"},
      {{{"ad_provider", "is"}}, [](Adds& a) { return a.PrefKey == Adds::AdPrefKey::IronSource; }, "is means LevelPlay"},
      {{{"ad_provider_Banner", "ironsource"}}, [](Adds& a) { return a.BannerPrefKey == Adds::AdPrefKey::IronSource; }, "banner preference"},
      {{{"Disable_Inhouse_Ads", "Yes"}}, [](Adds& a) { return a.DisableInhouse == Adds::Status::Yes; }, "in-house off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    BuildAdsLayer();
    Step();
    Apply(File(Element(c.members)));
    EXPECT_TRUE(c.holds(*Adds::Instance()));
  }
}

TEST_F(AdsProviderTest, AnUnknownNetworkNameKeepsThePreferenceAndSaysSo) {
  BuildAdsLayer("\"PrefKey\": \"Max\"");
  Step();
  Apply(File(Element({{"ad_provider", "OtherNetwork"}, {"ad_provider_Banner", "nope"}})));
  EXPECT_EQ(Adds::Instance()->PrefKey, Adds::AdPrefKey::Max);
  EXPECT_TRUE(Logged("NO AD PREF KEY FOUND"));
  EXPECT_TRUE(Logged("NO AD PREF KEY FOUND FOR RUSSIA"));
}

TEST_F(AdsProviderTest, MissCountParsesDecimalIntegersAndAnythingElseAllowsAdsAtOnce) {
  BuildAdsLayer();
  Step();
  const std::vector<std::pair<Json, int>> cases = {
      {"3", 3}, {" -2 ", -2}, {"+4", 4}, {3, 3}, {"2.5", 0}, {"two", 0}, {"", 0}, {nullptr, 0}};
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value.dump());
    AddIds::AdsMissCount = 9;
    Apply(File(Element({{"ad_miss_count", value}})));
    EXPECT_EQ(AddIds::AdsMissCount, expected);
  }
}

TEST_F(AdsProviderTest, IdentifiersInAnyOrderMatchAndAnyOtherValueReloadsBothAdapters) {
  const std::string banner = AddIds::AppLovinBannerId, inter = AddIds::AppLovinInterstitialId;
  struct Case {
    const char* what;
    Json members;
    bool matched;
  };
  const std::vector<Case> cases = {
      {"the same identifiers", Json::object(), true},
      {"two identifiers swapped", {{"AppLovinBannerId", inter}, {"AppLovinInterstitialId", banner}}, true},
      {"a new rewarded unit", {{"AppLovinRVId", "00000000000000ff"}}, false},
      {"the app key missing (no value matches nothing)", {{"IronSourceAppKey", nullptr}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    engine::adsdk::MaxSdk::Reset();
    engine::adsdk::LevelPlaySdk::Reset();
    AddIds::ResetToBuiltIn();
    BuildAdsLayer();
    StartNetworks();
    ASSERT_FALSE(Max().ReloadCycleRunning());
    ASSERT_FALSE(LevelPlay().ReloadCycleRunning());
    Apply(File(Element(c.members)));
    EXPECT_EQ(AdsProvider::IdsMatched, c.matched);
    EXPECT_TRUE(Logged(c.matched ? "MatchedTrue" : "MatchedFalse"));
    EXPECT_EQ(Max().ReloadCycleRunning(), !c.matched);
    EXPECT_EQ(LevelPlay().ReloadCycleRunning(), !c.matched);
  }
  EXPECT_EQ(AddIds::LevelPlayAppkey, "1d7e3a9bc") << "a missing identifier keeps the built-in one";
}

// The download through real HTTP: each fault keeps the built-in values and still ends the attempt.
TEST_F(AdsProviderTest, EveryHttpFaultKeepsTheBuiltInValuesAndTheGameGoesOn) {
  const std::string data = dataDir() + "/services";
  std::filesystem::create_directories(data + "/ads");
  ServicesServer server(data);
  httplib::Server& http = server.Http();
  http.Get("/fault/404", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  http.Get("/fault/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  http.Get("/fault/invalid", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"Android": [{"AppLovinRVId": "ffffffffffffffff", )", "application/json");
  });
  http.Get("/fault/truncated", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(4000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;
      const std::string head = File(Element({{"AppLovinRVId", "ffffffffffffffff"}, {"Disable_Ads", "yes"}}));
      return sink.write(head.data(), head.size());
    });
  });
  http.Get("/fault/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(50u << 20, "application/json", [](size_t, size_t length, httplib::DataSink& sink) {
      static const std::string chunk(64 * 1024, ' ');
      return sink.write(chunk.data(), std::min(length, chunk.size()));
    });
  });
  bool stallReleased = false;
  std::mutex m;
  std::condition_variable cv;
  http.Get("/fault/stall", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "application/json", [&](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) return sink.write("{", 1);
      std::unique_lock<std::mutex> lock(m);
      cv.wait_for(lock, std::chrono::seconds(20), [&] { return stallReleased; });
      return false;
    });
  });
  ASSERT_GT(server.Start(), 0);
  engine::Settings::SetOverride("net.json", "StallSeconds", "1");
  struct Case {
    const char* name;
    std::string url;
  };
  const std::vector<Case> cases = {
      {"refused", "http://127.0.0.1:1/ads/adids.json"},
      {"404", server.BaseUrl() + "/fault/404"},
      {"500", server.BaseUrl() + "/fault/500"},
      {"stall", server.BaseUrl() + "/fault/stall"},
      {"truncated", server.BaseUrl() + "/fault/truncated"},
      {"50 MB", server.BaseUrl() + "/fault/huge"},
      {"invalid JSON", server.BaseUrl() + "/fault/invalid"},
      {"file missing on the server", server.BaseUrl() + "/ads/adids.json"},
  };
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    AddIds::ResetToBuiltIn();
    AdsProvider::ResetRunState();
    AddIds::JsonLink = c.url;
    const std::string rv = AddIds::AppLovinRVId;
    BuildAdsLayer();
    ASSERT_TRUE(StepUntil([] { return AdsProvider::Is_JsonLoaded; })) << "the attempt always ends";
    if (std::getenv("BC_ADS_LOG")) {  // the fault table of docs/ads.md
      const auto& lines = engine::Log::Captured();
      for (size_t i = seen; i < lines.size(); ++i) {
        if (lines[i].text.rfind("AdsProvider:", 0) == 0) std::printf("[fault] %s: %s\n", c.name, lines[i].text.c_str());
      }
    }
    seen = engine::Log::Captured().size();
    EXPECT_EQ(AddIds::AppLovinRVId, rv);
    EXPECT_EQ(AddIds::AdsMissCount, 1);
    EXPECT_EQ(Adds::Instance()->DisableAds, Adds::Status::No);
    // The game keeps running: the next frames and the adapters' start-up go on as usual.
    StepSeconds(6);
    EXPECT_TRUE(engine::adsdk::LevelPlaySdk::IsInitialized());
    EXPECT_EQ(engine::adsdk::LevelPlaySdk::AppKey(), AddIds::LevelPlayAppkey);
    engine::adsdk::MaxSdk::Reset();
    engine::adsdk::LevelPlaySdk::Reset();
  }
  {
    std::lock_guard<std::mutex> lock(m);
    stallReleased = true;
  }
  cv.notify_all();
}

TEST_F(AdsProviderTest, AGoodFileFromTheServerIsAppliedBeforeLevelPlayStartsWithItsKey) {
  const std::string data = dataDir() + "/services";
  std::filesystem::create_directories(data + "/ads");
  std::ofstream(data + "/ads/adids.json") << File(Element({{"IronSourceAppKey", "abcdef123"}, {"ad_miss_count", "0"}}));
  ServicesServer server(data);
  ASSERT_GT(server.Start(), 0);
  engine::Settings::SetOverride("services.json", "Base", server.BaseUrl());
  AddIds::ResetToBuiltIn();
  EXPECT_EQ(AddIds::JsonLink, server.BaseUrl() + "/ads/adids.json");
  BuildAdsLayer();
  ASSERT_TRUE(StepUntil([] { return engine::adsdk::LevelPlaySdk::IsInitialized(); }));
  EXPECT_EQ(engine::adsdk::LevelPlaySdk::AppKey(), "abcdef123");
  EXPECT_EQ(AddIds::AdsMissCount, 0);
  EXPECT_FALSE(AdsProvider::IdsMatched);
}

TEST_F(AdsProviderTest, AnEmptyAddressSendsNothingAndLevelPlayStartsWithTheBuiltInKey) {
  BuildAdsLayer();
  StepSeconds(1.9);
  EXPECT_FALSE(engine::adsdk::LevelPlaySdk::IsInitialized());
  StepSeconds(1.5);
  EXPECT_TRUE(engine::adsdk::LevelPlaySdk::IsInitialized());
  EXPECT_EQ(engine::adsdk::LevelPlaySdk::AppKey(), "1d7e3a9bc");
  EXPECT_FALSE(AdsProvider::Is_JsonLoaded) << "no attempt, so it never becomes true";
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 0);
}

}  // namespace
