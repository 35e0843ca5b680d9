// The region check against the local server: the country decides "IsRussia"; failures and odd
// replies leave it alone; an echo reply that is not an IP address never reaches the next address.
#include "ads/GetRegion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesServer.h"
#include "ads/AdsFixture.h"

namespace {

// The fixture runs the region check alone, against a local server each test sets up in its own
// way.
class GetRegionTest : public bctest::AdsFixture {
 protected:
  // The check asks twice in a row: first for its own address, then for the country of that
  // address. The active count can be zero between the two, so a single wait could end before the
  // second request starts. The two steps let the first reply be handled, and the second wait
  // covers the request that follows from it.
  void Run(ServicesServer& server) {
    engine::Settings::SetOverride("services.json", "Base", server.BaseUrl());
    LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Region", "components": [{"type": "GetRegion"}]}]})");
    StepSeconds(2.1);
    ASSERT_TRUE(StepUntil([] { return engine::WebRequest::ActiveCount() == 0; }));
    Step(2);
    ASSERT_TRUE(StepUntil([] { return engine::WebRequest::ActiveCount() == 0; }));
    Step(2);
  }
};

TEST_F(GetRegionTest, TheGeolocationReplyDecidesIsRussia) {
  struct Case {
    const char* reply;
    int before, after;
  };
  // A start value that differs from the expected one proves a write: "russia" starts at 1 and must
  // end at 0. The unreadable reply also starts at 1, so a wrongly written 0 would show.
  const Case cases[] = {
      {R"({"country_name": "Russia"})", 0, 1},
      {R"({"country_name": "russia"})", 1, 0},   // exact comparison
      {R"({"city": "Lisbon"})", 1, 0},           // readable, no country: 0
      {R"(not json)", 1, 1},                     // unreadable: unchanged
      {R"(["Russia"])", 0, 0},                   // not a record: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Restart();
    const std::string data = dataDir() + "/services";
    std::filesystem::create_directories(data + "/region");
    // The temporary stream closes at the end of this statement, so the whole reply is on disk
    // before the server can read it.
    std::ofstream(data + "/region/geo.json") << c.reply;
    PrefKeys::Write(PrefKeys::IsRussia, c.before);
    ServicesServer server(data);
    ASSERT_GT(server.Start(), 0);
    Run(server);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::IsRussia), c.after);
  }
}

TEST_F(GetRegionTest, FailuresOnlyLogAndAnEchoThatIsNotAnAddressIsRefused) {
  const std::string data = dataDir() + "/services";
  std::filesystem::create_directories(data + "/region");
  ServicesServer server(data);
  // The handler captures this string by reference, so the later assignment changes the reply
  // without a new route. That is done only after Run() has waited for the requests to end.
  std::string echo = "../../ads/adids.json?";
  int geoAsked = 0;
  server.Http().Get("/region/ip", [&](const httplib::Request&, httplib::Response& res) { res.set_content(echo, "text/plain"); });
  server.Http().Get(R"(/region/geo/.*)", [&](const httplib::Request&, httplib::Response& res) {
    ++geoAsked;
    res.status = 500;
  });
  ASSERT_GT(server.Start(), 0);
  PrefKeys::Write(PrefKeys::IsRussia, 1);
  Run(server);
  EXPECT_TRUE(Logged("Failed to get IP address"));
  EXPECT_EQ(geoAsked, 0) << "the echo's reply must not steer the next request";

  // The blank and the newline around the address must not get it refused: the country is now asked
  // for once, and the 500 reply leaves the stored 1 as it was.
  echo = " 203.0.113.9\n";
  Restart();
  Run(server);
  EXPECT_EQ(geoAsked, 1);
  EXPECT_TRUE(Logged("Failed to get country data"));
  EXPECT_EQ(PrefKeys::Read(PrefKeys::IsRussia), 1);
}

}  // namespace
