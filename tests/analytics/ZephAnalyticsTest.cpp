// The analytics sender: names filtered before sending, batches reaching the collector, the offline
// queue sent on a later run, and crash reports written by the handler and sent at the next start.
#include "analytics/ZephAnalytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "ServicesServer.h"
#include "ads/AdsManager.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/files/PersistentData.h"
#include "platform/files/Settings.h"
#include "support/WorldFixture.h"

namespace {

using engine::AnalyticsClient;

// The pairs show the rule: everything before the first letter is dropped, and each later run of
// other characters becomes one underscore. "2x Bonus!" loses the 2, then the blank and the "!"
// each give an underscore: "x_Bonus_". A trailing underscore is kept.
TEST(ZephAnalyticsFilter, KeepsLettersDigitsAndUnderscores) {
  const std::pair<const char*, const char*> cases[] = {
      {"..12 Level Complete", "Level_Complete"},
      {"Level-1 done", "Level_1_done"},
      {"", ""},
      {"Image Big Inhouse Clicked", "Image_Big_Inhouse_Clicked"},
      {"2x Bonus!", "x_Bonus_"},
      {" Day Task Complete ", "Day_Task_Complete_"},
      {"MainMenu", "MainMenu"},
      {"a--++b", "a_b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ZephAnalytics::Filter(in), out) << '"' << in << '"';
}

class ZephAnalyticsTest : public bctest::WorldFixture {
 protected:
  // The client and the setting overrides are static and outlive a world, so they are cleared both
  // here and in the destructor; otherwise one test's events or server address would reach the
  // next.
  ZephAnalyticsTest() {
    engine::Settings::ClearOverrides();
    AnalyticsClient::Reset();
    std::filesystem::create_directories(dataDir() + "/services");
  }
  ~ZephAnalyticsTest() override {
    AnalyticsClient::Reset();
    engine::Settings::ClearOverrides();
  }
  // Acts as a new run of the game: the client's memory is reset while the files in the data
  // directory stay, which the queue and crash tests rely on. The server address must be set before
  // this call, because the sender starts in these steps.
  void StartSender() {
    AnalyticsClient::Reset();
    LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Analytics", "components": [{"type": "ZephAnalytics"}]}]})");
    Step(3);
  }
  // The limit is 30 seconds of real time, since the server answers in real time and not in game
  // time. The short sleep leaves it room to work. The condition is asked once more at the end, so
  // success on the last step still counts.
  bool StepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST_F(ZephAnalyticsTest, LabelsReachTheCollectorFilteredInOneBatch) {
  ServicesServer server(dataDir() + "/services");
  ASSERT_GT(server.Start(), 0);
  engine::Settings::SetOverride("services.json", "Base", server.BaseUrl());
  StartSender();
  ASSERT_TRUE(AnalyticsClient::Initialized());
  AdsManager::Analytics("MainMenu");
  AdsManager::Analytics(" Day Task Complete ");
  AnalyticsClient::Flush();
  ASSERT_TRUE(StepUntil([&] { return !server.Batches().empty(); }));
  const auto batch = nlohmann::json::parse(server.Batches()[0]);
  // Two plain strings in braces make a JSON array, so this compares the order as well and allows
  // no further event in the batch.
  EXPECT_EQ(batch["events"], (nlohmann::json{"MainMenu", "Day_Task_Complete_"}));
  EXPECT_TRUE(Logged("Received Registration Token"));
}

TEST_F(ZephAnalyticsTest, OfflineBatchesWaitInTheQueueFileAndGoOutOnALaterRun) {
  engine::Settings::SetOverride("services.json", "Base", "http://127.0.0.1:1");  // nothing answers
  StartSender();
  AdsManager::Analytics("InGameplay");
  AnalyticsClient::Flush();
  // The failed send is noticed only after some steps, so the test waits for a queue file with
  // content before it goes on.
  ASSERT_TRUE(StepUntil([] {
    std::string q;
    return engine::PersistentData::ReadFile(AnalyticsClient::QueueFilePath(), q) && !q.empty();
  }));

  ServicesServer server(dataDir() + "/services");
  ASSERT_GT(server.Start(), 0);
  // The address changes before the new start, so the sender of the second run already uses the
  // server that answers.
  engine::Settings::SetOverride("services.json", "Base", server.BaseUrl());
  Restart();
  StartSender();
  ASSERT_TRUE(StepUntil([&] { return !server.Batches().empty(); }));
  EXPECT_NE(server.Batches()[0].find("InGameplay"), std::string::npos);
  // The file must go once its batch has arrived. The removal can come some steps after the
  // arrival, hence a second wait.
  ASSERT_TRUE(StepUntil([] { return !std::filesystem::exists(AnalyticsClient::QueueFilePath()); }));
}

TEST_F(ZephAnalyticsTest, ACrashReportWrittenByTheHandlerIsSentAtTheNextStart) {
  engine::Settings::SetOverride("services.json", "Base", "http://127.0.0.1:1");
  StartSender();
  // The report is written by a direct call with the signal's number and no signal is raised, so
  // the test lives on to play the next start.
  AnalyticsClient::WriteCrashReportForTest(SIGSEGV);
  ServicesServer server(dataDir() + "/services");
  ASSERT_GT(server.Start(), 0);
  engine::Settings::SetOverride("services.json", "Base", server.BaseUrl());
  Restart();
  StartSender();
  ASSERT_TRUE(StepUntil([&] { return !server.CrashReports().empty(); }));
  EXPECT_NE(server.CrashReports()[0].find("SIGSEGV"), std::string::npos);
  ASSERT_TRUE(StepUntil([] { return AnalyticsClient::PendingCrashReports().empty(); }));
}

// The collector is running and nothing is flushed or stepped after the event, so it is quitting,
// not a failed send, that puts the event in the file.
TEST_F(ZephAnalyticsTest, EventsNotYetSentAtQuitWaitInTheQueueFile) {
  ServicesServer server(dataDir() + "/services");
  ASSERT_GT(server.Start(), 0);
  engine::Settings::SetOverride("services.json", "Base", server.BaseUrl());
  StartSender();
  AdsManager::Analytics("Buying Shop Level Complete");
  world().SendApplicationQuit();
  std::string q;
  ASSERT_TRUE(engine::PersistentData::ReadFile(AnalyticsClient::QueueFilePath(), q));
  EXPECT_NE(q.find("Buying_Shop_Level_Complete"), std::string::npos);
  // The events are moved to the file, not copied; one left in memory as well could be counted
  // twice.
  EXPECT_TRUE(AnalyticsClient::PendingEvents().empty());
}

// The constructor cleared the overrides and no address is set here. The file is read right after
// Flush() with no step between, so without a collector Flush() itself must write the queue.
TEST_F(ZephAnalyticsTest, WithoutACollectorTheDependencyCheckFailsAndEventsAreKept) {
  StartSender();
  EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
  AdsManager::Analytics("MainMenu");
  AnalyticsClient::Flush();
  std::string q;
  ASSERT_TRUE(engine::PersistentData::ReadFile(AnalyticsClient::QueueFilePath(), q));
  EXPECT_NE(q.find("MainMenu"), std::string::npos);
}

}  // namespace
