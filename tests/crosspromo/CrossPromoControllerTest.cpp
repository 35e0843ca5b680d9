// A slot against the local server: what ends up in Apps and on disk for good, failing, cached
// and hostile descriptors, and the clean-up at quit.
#include "crosspromo/CrossPromoController.h"

#include <gtest/gtest.h>

#include <atomic>

#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/files/PersistentData.h"
#include "platform/ui/Image.h"

namespace {

using bctest::CrossPromoFixture;

std::vector<std::string> Ids(const std::vector<CrossPromoController::AppItem>& apps) {
  std::vector<std::string> ids;
  for (const auto& a : apps) ids.push_back(a.Id);
  return ids;
}

class CrossPromoControllerTest : public CrossPromoFixture {};

TEST_F(CrossPromoControllerTest, InstalledAppsAndFailedPicturesAreDroppedAndTheIconSlotKeepsItsDescriptor) {
  Serve("a.png", Png());
  Serve("b.png", Png());
  const std::string text = Descriptor({{"Alpha", "a.png", "com.pub.alpha"},
                                       {"Beta", "b.png", "com.pub.beta"},
                                       {"Gamma", "missing.png", "com.pub.gamma"}});
  Serve("apps.json", text);
  engine::Settings::SetOverride("crosspromo.json", "InstalledApps", "com.other, com.pub.beta");
  Online();
  CrossPromoController& slot = Slot("Icon", "Icon", "apps.json");
  Step();
  slot.FetchInhouseData();
  ASSERT_TRUE(Settle());

  EXPECT_TRUE(Logged("CrossPromo: Descriptor downloaded"));
  EXPECT_TRUE(Logged("CrossPromo: Failded to load image"));
  EXPECT_TRUE(Logged(" ********LaunchOtherApp com.pub.beta"));
  EXPECT_EQ(Ids(slot.Apps), (std::vector<std::string>{"com.pub.alpha"}));
  EXPECT_EQ(slot.descriptor.AppsCount, 3);
  EXPECT_EQ(slot.descriptor.Items[0].AppTitle, "Alpha");
  EXPECT_EQ(slot.parsedjson, text);
  EXPECT_EQ(slot.downloadedFiles, (std::vector<std::string>{Utils::GetImagePath(InHouse::Icon, "com.pub.alpha"),
                                                             Utils::GetImagePath(InHouse::Icon, "com.pub.beta")}));
  std::string kept;
  ASSERT_TRUE(engine::PersistentData::ReadFile(Utils::GetSettingsFilePath(InHouse::Icon), kept));
  EXPECT_EQ(kept, text);
  EXPECT_FALSE(slot.PromoWindow->ActiveSelf()) << "no ShowAdOnStart: loaded but not shown";

  // Quitting removes the pictures of this run and nothing else.
  world().SendApplicationQuit();
  for (const auto& name : DataFiles()) EXPECT_NE(name.rfind("IconImage", 0), 0u) << name;
  for (const auto& path : std::vector<std::string>{Utils::GetImagePath(InHouse::Icon, "com.pub.alpha"),
                                                   Utils::GetImagePath(InHouse::Icon, "com.pub.beta")}) {
    EXPECT_FALSE(engine::PersistentData::Exists(path)) << path;
  }
  EXPECT_TRUE(Utils::ConfigFileExists(InHouse::Icon));
}

TEST_F(CrossPromoControllerTest, AnEmptyListRequestsNoPictureAndShowsNothing) {
  std::atomic<int> asked{0};
  server_->Http().Get(R"(/files/crosspromo/.*\.png)", [&](const httplib::Request&, httplib::Response& res) {
    ++asked;
    res.status = 404;
  });
  Serve("empty.json", Descriptor({}));
  Serve("none.json", R"({"AppsList-Android": {"not": "a list"}, "AppsList-iOS": [{"Id": "x"}]})");
  Online();
  for (const char* file : {"empty.json", "none.json"}) {
    SCOPED_TRACE(file);
    Restart();
    CrossPromoController& slot = Slot("Big", "Big", file, R"("ShowAdOnStart": true)");
    Step();
    slot.FetchInhouseData();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(slot.descriptor.AppsCount, 0);
    EXPECT_TRUE(slot.Apps.empty());
    EXPECT_FALSE(slot.IsShowing);
    EXPECT_FALSE(slot.PromoWindow->ActiveSelf());
  }
  EXPECT_EQ(asked.load(), 0);
}

TEST_F(CrossPromoControllerTest, AFailedDescriptorLeavesTheSlotEmptyUntilFetchedAgain) {
  std::atomic<bool> failing{true};
  server_->Http().Get("/files/crosspromo/flaky.json", [&](const httplib::Request&, httplib::Response& res) {
    if (failing) {
      res.status = 503;
      return;
    }
    res.set_content(R"({"AppsList-Android": [{"AppTitle": "A", "IconUrl": ")" + ServedUrl("a.png") +
                        R"(", "Id": "com.pub.a"}]})",
                    "application/json");
  });
  Serve("a.png", Png());
  Online();
  CrossPromoController& slot = Slot("Top", "TopBanner", "flaky.json", R"("ShowAdOnStart": true)");
  Step();
  slot.FetchInhouseData();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Logged("CrossPromo: WWW error: HTTP 503"));
  EXPECT_TRUE(slot.Apps.empty());
  StepSeconds(2);
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 0) << "no retry of its own";

  failing = false;
  slot.FetchInhouseData();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Ids(slot.Apps), (std::vector<std::string>{"com.pub.a"}));
  EXPECT_TRUE(slot.IsShowing) << "ShowAdOnStart shows the first app once the pictures are in";
  EXPECT_TRUE(slot.PromoWindow->ActiveSelf());
  ASSERT_TRUE(slot.PromoImage->sprite);
  EXPECT_EQ(slot.PromoImage->sprite->GetTexture()->Width(), 4);
}

TEST_F(CrossPromoControllerTest, OnlyIconAndLevelSlotsStartFromTheCachedDescriptorWhenOffline) {
  Serve("a.png", Png());
  Serve("apps.json", Descriptor({{"A", "a.png", "com.pub.a"}, {"B", "a.png", "com.pub.b"}}));
  Online();
  for (const char* format : {"Icon", "LevelAd", "Big"}) {
    Slot(format, format, "apps.json", R"("UseOldFile": true)");
  }
  ASSERT_TRUE(Settle());  // no cached file yet: each downloads
  for (const char* format : {"Icon", "LevelAd", "Big"}) {
    EXPECT_EQ(FindPath(format)->GetComponent<CrossPromoController>()->Apps.size(), 2u) << format;
  }
  EXPECT_TRUE(Utils::ConfigFileExists(InHouse::Icon));
  EXPECT_TRUE(Utils::ConfigFileExists(InHouse::LevelAd));
  EXPECT_FALSE(Utils::ConfigFileExists(InHouse::Big));
  // Two formats keep the same app's picture under two names.
  EXPECT_TRUE(engine::PersistentData::Exists(Utils::GetImagePath(InHouse::Icon, "com.pub.a")));
  EXPECT_TRUE(engine::PersistentData::Exists(Utils::GetImagePath(InHouse::Big, "com.pub.a")));

  // The next run starts offline.
  Restart();
  Offline();
  engine::Settings::SetOverride("crosspromo.json", "InstalledApps", "com.pub.b");
  for (const char* format : {"Icon", "LevelAd", "Big"}) {
    Slot(format, format, "apps.json", R"("UseOldFile": true)");
  }
  ASSERT_TRUE(Settle());
  CrossPromoController& icon = *FindPath("Icon")->GetComponent<CrossPromoController>();
  EXPECT_EQ(Ids(icon.Apps), (std::vector<std::string>{"com.pub.a"}));
  EXPECT_TRUE(icon.downloadedFiles.empty()) << "the cached start downloads no picture";
  EXPECT_EQ(FindPath("LevelAd")->GetComponent<CrossPromoController>()->Apps.size(), 1u);
  EXPECT_TRUE(FindPath("Big")->GetComponent<CrossPromoController>()->Apps.empty());
  EXPECT_TRUE(Logged("CrossPromo: WWW error: "));

  // A later fetch appends every app again.
  Online();
  icon.FetchInhouseData();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Ids(icon.Apps), (std::vector<std::string>{"com.pub.a", "com.pub.a"}));
}

TEST_F(CrossPromoControllerTest, HostileDescriptorDataStaysInsideTheDataFolderAndShowsNothingBroken) {
  Serve("good.png", Png());
  Serve("fake.png", "\x89PNG\r\n\x1a\n this is not a picture");
  server_->Http().Get("/files/crosspromo/huge.png", [](const httplib::Request&, httplib::Response& res) {
    auto sent = std::make_shared<size_t>(0);
    res.set_chunked_content_provider("image/png", [sent](size_t, httplib::DataSink& sink) {
      static const std::string chunk(1 << 16, '\0');
      if (*sent >= (100u << 20)) {
        sink.done();
        return true;
      }
      *sent += chunk.size();
      return sink.write(chunk.data(), chunk.size());
    });
  });
  const std::string outside = serverDir_ + "/planted";
  Serve("apps.json", Descriptor({{"Up", "good.png", "../../planted"},
                                 {"Abs", "good.png", outside},
                                 {"Slash", "good.png", "a/b"},
                                 {"File", "file:///etc/hostname", "com.pub.file"},
                                 {"Ftp", "ftp://127.0.0.1/x.png", "com.pub.ftp"},
                                 {"Huge", "huge.png", "com.pub.huge"},
                                 {"Fake", "fake.png", "com.pub.fake"},
                                 {"Good", "good.png", "com.pub.good"}}));
  Online();
  CrossPromoController& slot = Slot("Ad", "InhouseAd", "apps.json", R"("ShowAdOnStart": true)");
  Step();
  slot.FetchInhouseData();
  ASSERT_TRUE(Settle());

  EXPECT_EQ(Ids(slot.Apps), (std::vector<std::string>{"com.pub.good"}));
  EXPECT_EQ(slot.downloadedFiles, (std::vector<std::string>{Utils::GetImagePath(InHouse::InhouseAd, "com.pub.good")}));
  EXPECT_EQ(LogCount("CrossPromo: Failded to load image"), 7);
  for (const auto& name : DataFiles()) {
    EXPECT_TRUE(name.rfind("InhouseAdImage", 0) != 0 || name == "InhouseAdImagecom.pub.good.png") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(outside + ".png"));
  EXPECT_FALSE(std::filesystem::exists(serverDir_ + "/crosspromo/planted.png"));
  EXPECT_TRUE(slot.IsShowing);
  ASSERT_TRUE(slot.PromoImage->sprite);
}

TEST_F(CrossPromoControllerTest, ASlotThatShowsAtStartIsRemovedWhenInHouseAdsAreOff) {
  LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "AdsLayer", "components": [
      {"type": "Adds", "DisableInhouse": "Yes"}, {"type": "AddsCalling"}]}]})");
  Offline();
  Slot("Shown", "Big", "apps.json", R"("ShowAdOnStart": true)");
  Slot("Quiet", "Icon", "apps.json");
  Step(2);
  EXPECT_EQ(FindPath("Shown"), nullptr);
  ASSERT_NE(FindPath("Quiet"), nullptr);
  EXPECT_FALSE(FindPath("QuietWindow")->ActiveSelf()) << "the window starts hidden";
}

}  // namespace
