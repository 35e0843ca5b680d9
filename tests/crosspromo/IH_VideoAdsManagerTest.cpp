// The start-up decision for the in-house slots, and the video list with a failed video's gap.
#include "crosspromo/IH_VideoAdsManager.h"

#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "ads/AdsProvider.h"
#include "crosspromo/SlotScene.h"

namespace {

// Follows the video manager from start-up to quit: the decision about the in-house slots three
// seconds in, the download of the listed videos into numbered files, and playback in the
// interstitial. AddIds and AdsProvider hold state that outlives a scene, so the fixture resets
// both before and after each test. Game time advances only through Step, while downloads need real
// time, hence the waits that combine stepping with short sleeps.
class IH_VideoAdsManagerTest : public bctest::SlotSceneFixture {
 protected:
  IH_VideoAdsManagerTest() {
    AddIds::ResetToBuiltIn();
    AdsProvider::ResetRunState();
  }
  ~IH_VideoAdsManagerTest() override {
    AddIds::ResetToBuiltIn();
    AdsProvider::ResetRunState();
  }
};

TEST_F(IH_VideoAdsManagerTest, WithoutARemoteConfigurationTheSlotsFetchThreeSecondsInOrGoWhenSwitchedOff) {
  Serve("a.png", Png());
  Serve("apps.json", Descriptor({{"A", "a.png", "com.pub.a"}}));
  for (const char* status : {"No", "Yes"}) {
    SCOPED_TRACE(status);
    Restart();
    // The log count carries over from the first pass, whose slots do download, so the switched-off
    // pass is compared with the count at its own start instead of with zero.
    const int downloadsBefore = LogCount("CrossPromo: Descriptor downloaded");
    AddIds::JsonLink = "";
    LoadSceneJson(std::string(R"({"scene": "Test", "objects": [{"name": "AdsLayer", "components": [
        {"type": "Adds", "DisableInhouse": ")") + status + R"("}, {"type": "AddsCalling"}, {"type": "IH_VideoAdsManager"}]}]})");
    BuildSlots("Big");
    Get("Slot").DescriptorUrl = Url("apps.json");
    Get("Icons").DescriptorUrl = Url("apps.json");
    // The two waits bracket the three-second mark: at 2.8 s nothing may have been requested or
    // removed, and at 3.2 s the decision has been made. The descriptor addresses must be set
    // before then.
    StepSeconds(2.8);
    EXPECT_EQ(engine::WebRequest::ActiveCount(), 0);
    ASSERT_NE(FindPath("Slot"), nullptr);
    StepSeconds(0.4);
    ASSERT_TRUE(Settle());
    if (std::string(status) == "No") {
      EXPECT_EQ(Get("Slot").Apps.size(), 1u);
      EXPECT_EQ(Get("Icons").Apps.size(), 1u);
    } else {
      EXPECT_EQ(FindPath("Slot"), nullptr);
      EXPECT_EQ(FindPath("Icons"), nullptr);
      EXPECT_EQ(LogCount("CrossPromo: Descriptor downloaded"), downloadsBefore) << "nothing was fetched";
    }
  }
}

TEST_F(IH_VideoAdsManagerTest, AFailedVideoLeavesAGapAndQuitRemovesOnlyThisRunsVideos) {
  Serve("v0.mp4", "video zero");
  Serve("v2.mp4", "video two");
  Serve("videos.json", Descriptor({{"V0", "v0.mp4", "com.pub.v0"}, {"V1", "missing.mp4", "com.pub.v1"},
                                   {"V2", "v2.mp4", "com.pub.v2"}}));
  AddIds::JsonLink = "http://127.0.0.1:1/never";  // waits for the remote configuration: no decision here
  // Number 7 lies outside this run's list of 0 to 2, so the file survives only if quitting deletes
  // the recorded downloads and not everything named like a video.
  std::ofstream(dataDir() + "/tempVideo7.mp4") << "an older run's";
  LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Videos", "components": [
      {"type": "IH_VideoAdsManager", "DescriptorUrl": ")" + Url("videos.json") + R"("}]}]})");
  IH_VideoAdsManager& videos = *IH_VideoAdsManager::Instance();
  Step();
  videos.FetchVideos();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(videos.Apps.size(), 3u);
  // A file's number is the app's place in the descriptor, not a count of successes: with V1
  // missing, V2 still lands in tempVideo2 and the list holds two paths for three apps.
  EXPECT_EQ(videos.downloadedFiles,
            (std::vector<std::string>{IH_VideoAdsManager::VideoPath(0), IH_VideoAdsManager::VideoPath(2)}));
  EXPECT_TRUE(Logged("CrossPromo: Failded to load Video"));
  EXPECT_FALSE(engine::PersistentData::Exists(dataDir() + "/tempVideo1.mp4"));
  std::string bytes;
  ASSERT_TRUE(engine::PersistentData::ReadFile(dataDir() + "/tempVideo2.mp4", bytes));
  EXPECT_EQ(bytes, "video two");

  world().SendApplicationQuit();
  EXPECT_FALSE(engine::PersistentData::Exists(dataDir() + "/tempVideo0.mp4"));
  EXPECT_FALSE(engine::PersistentData::Exists(dataDir() + "/tempVideo2.mp4"));
  EXPECT_TRUE(engine::PersistentData::Exists(dataDir() + "/tempVideo7.mp4"));
}

}  // namespace

// --- the shipped layer -------------------------------------------------------------------------------

#include "crosspromo/IH_AdsManager.h"
#include "platform/video/VideoPlayer.h"

namespace {

TEST_F(IH_VideoAdsManagerTest, TheSplashLayerLoadsOurPromoVideosAndItsInterstitialPlaysOne) {
  ServicesServer shipped(std::string(BC_SOURCE_DIR) + "/tools/services/data");
  ASSERT_GT(shipped.Start(), 0);
  engine::Settings::SetOverride("services.json", "Base", shipped.BaseUrl());
  AddIds::JsonLink = "";  // the decision 3 s in
  LoadScene("Splash");
  IH_VideoAdsManager* videos = IH_VideoAdsManager::Instance();
  ASSERT_NE(videos, nullptr);
  // Settle could return before the decision, when no request is running yet. This loop therefore
  // also waits for three videos and for the game clock to reach 3.5 s; if it runs out of turns,
  // the assertions below fail.
  for (int i = 0; i < 20000 && (videos->downloadedFiles.size() < 3 || engine::WebRequest::ActiveCount() > 0 ||
                                engine::Time::UnscaledNow() < 3.5);
       ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(videos->Apps.size(), 3u);
  ASSERT_EQ(videos->downloadedFiles.size(), 3u);
  CrossPromoController* slot = IH_AdsManager::Instance()->Slot(InHouse::InhouseAd);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->Apps.size(), 3u);
  ASSERT_TRUE(slot->CanShowVideoAd());
  slot->ShowAd();
  // Playback need not begin in the frame of ShowAd, so the player gets up to 30 frames to start.
  for (int i = 0; i < 30 && !slot->IsVideoPlaying(); ++i) Step();
  ASSERT_TRUE(slot->IsVideoPlaying());
  engine::VideoPlayer* player = slot->m_VideoPlayer.Get();
  EXPECT_EQ(player->frameCount(), 30) << "our videos: 2 s at 15 frames a second";
  EXPECT_DOUBLE_EQ(player->frameRate(), 15.0);
  EXPECT_FALSE(player->muted);
  ASSERT_TRUE(player->audioClip()) << "with its jingle";
  // 2.5 s outlasts the 2 s clip, so a player that is still running must have started over.
  StepSeconds(2.5);
  EXPECT_GE(player->framesDecoded(), 30);
  EXPECT_TRUE(player->isPlaying()) << "the interstitial loops its video";
  slot->HideInhouseAd();
  EXPECT_FALSE(player->isPlaying());
  // This server is a local and goes before the fixture's destructor aborts requests, so they are
  // ended here first.
  engine::WebRequest::AbortAll();
  shipped.Stop();
}

}  // namespace
