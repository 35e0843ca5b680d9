// A slot against the local server: what ends up in Apps and on disk for good, failing, cached
// and hostile descriptors, and the clean-up at quit.
#include "crosspromo/CrossPromoController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/files/PersistentData.h"
#include "platform/ui/Image.h"

namespace {

using bctest::CrossPromoFixture;

// Reduces a slot's apps to their ids in list order, so one comparison checks content, order and
// duplicates.
std::vector<std::string> Ids(const std::vector<CrossPromoController::AppItem>& apps) {
  std::vector<std::string> ids;
  for (const auto& a : apps) ids.push_back(a.Id);
  return ids;
}

class CrossPromoControllerTest : public CrossPromoFixture {};

TEST_F(CrossPromoControllerTest, InstalledAppsAndFailedPicturesAreDroppedAndTheIconSlotKeepsItsDescriptor) {
  Serve("a.png", Png());
  Serve("b.png", Png());
  // missing.png is named here but not served, so Gamma fails at its picture, while Beta's picture
  // loads and Beta is dropped for being installed.
  const std::string text = Descriptor({{"Alpha", "a.png", "com.pub.alpha"},
                                       {"Beta", "b.png", "com.pub.beta"},
                                       {"Gamma", "missing.png", "com.pub.gamma"}});
  Serve("apps.json", text);
  // Beta comes second, after a comma and a space, so the match has to cope with both.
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
  // The descriptor keeps counting all 3 entries, while Apps holds what is left after the drops.
  // Beta's file is among the downloads because its picture was fetched although the app is not
  // offered.
  EXPECT_EQ(slot.descriptor.AppsCount, 3);
  EXPECT_EQ(slot.descriptor.Items[0].AppTitle, "Alpha");
  EXPECT_EQ(slot.parsedjson, text);
  EXPECT_EQ(slot.downloadedFiles, (std::vector<std::string>{Utils::GetImagePath(InHouse::Icon, "com.pub.alpha"),
                                                             Utils::GetImagePath(InHouse::Icon, "com.pub.beta")}));
  std::string kept;
  // The cached copy must be the served text byte for byte, as a later run may start from it.
  ASSERT_TRUE(engine::PersistentData::ReadFile(Utils::GetSettingsFilePath(InHouse::Icon), kept));
  EXPECT_EQ(kept, text);
  EXPECT_FALSE(slot.PromoWindow->ActiveSelf()) << "no ShowAdOnStart: loaded but not shown";

  // Quitting removes the pictures of this run and nothing else.
  world().SendApplicationQuit();
  // rfind with position 0 tests only the start of the name, so a result of 0 would mean a leftover
  // picture.
  for (const auto& name : DataFiles()) EXPECT_NE(name.rfind("IconImage", 0), 0u) << name;
  for (const auto& path : std::vector<std::string>{Utils::GetImagePath(InHouse::Icon, "com.pub.alpha"),
                                                   Utils::GetImagePath(InHouse::Icon, "com.pub.beta")}) {
    EXPECT_FALSE(engine::PersistentData::Exists(path)) << path;
  }
  EXPECT_TRUE(Utils::ConfigFileExists(InHouse::Icon));
}

TEST_F(CrossPromoControllerTest, AnEmptyListRequestsNoPictureAndShowsNothing) {
  // The handler runs on a server thread, so the counter is atomic. It answers any png path under
  // the folder, so a single stray request shows up in the final check.
  std::atomic<int> asked{0};
  server_->Http().Get(R"(/files/crosspromo/.*\.png)", [&](const httplib::Request&, httplib::Response& res) {
    ++asked;
    res.status = 404;
  });
  Serve("empty.json", Descriptor({}));
  // An object stands where the Android list should be, and an iOS list has an entry: neither may
  // count as an app.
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
  // The test flips this flag while the server thread reads it, hence the atomic. The URL stays the
  // same, so the second fetch differs from the first only in the answer.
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
  // Two seconds go by without a call from the test, so a request in flight now would be a retry
  // the slot made itself.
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
    // No FetchInhouseData follows: with UseOldFile the slot gets its data at its own start, from
    // the cache or the server.
    Slot(format, format, "apps.json", R"("UseOldFile": true)");
  }
  ASSERT_TRUE(Settle());  // no cached file yet: each downloads
  for (const char* format : {"Icon", "LevelAd", "Big"}) {
    EXPECT_EQ(FindPath(format)->GetComponent<CrossPromoController>()->Apps.size(), 2u) << format;
  }
  EXPECT_TRUE(Utils::ConfigFileExists(InHouse::Icon));
  EXPECT_TRUE(Utils::ConfigFileExists(InHouse::LevelAd));
  // Big leaves no descriptor on disk, and this is why it comes up empty in the offline run below.
  EXPECT_FALSE(Utils::ConfigFileExists(InHouse::Big));
  // Two formats keep the same app's picture under two names.
  EXPECT_TRUE(engine::PersistentData::Exists(Utils::GetImagePath(InHouse::Icon, "com.pub.a")));
  EXPECT_TRUE(engine::PersistentData::Exists(Utils::GetImagePath(InHouse::Big, "com.pub.a")));

  // The next run starts offline.
  Restart();
  // The data folder outlives the restart, which is what gives Icon and LevelAd something to start
  // from with the server out of reach.
  Offline();
  // App b now counts as installed, so the cached list of two shrinks to one: the filter is applied
  // on a cached start as well as after a download.
  engine::Settings::SetOverride("crosspromo.json", "InstalledApps", "com.pub.b");
  for (const char* format : {"Icon", "LevelAd", "Big"}) {
    Slot(format, format, "apps.json", R"("UseOldFile": true)");
  }
  ASSERT_TRUE(Settle());
  CrossPromoController& icon = *FindPath("Icon")->GetComponent<CrossPromoController>();
  EXPECT_EQ(Ids(icon.Apps), (std::vector<std::string>{"com.pub.a"}));
  EXPECT_TRUE(icon.downloadedFiles.empty()) << "the cached start downloads no picture";
  EXPECT_EQ(FindPath("LevelAd")->GetComponent<CrossPromoController>()->Apps.size(), 1u);
  // Big has no cached file and tries the network instead, which accounts for the error logged.
  EXPECT_TRUE(FindPath("Big")->GetComponent<CrossPromoController>()->Apps.empty());
  EXPECT_TRUE(Logged("CrossPromo: WWW error: "));

  // A later fetch appends every app again.
  Online();
  icon.FetchInhouseData();
  ASSERT_TRUE(Settle());
  // The fetch does not clear the list first, so a from the cached start is followed by a from the
  // download; b is filtered out again.
  EXPECT_EQ(Ids(icon.Apps), (std::vector<std::string>{"com.pub.a", "com.pub.a"}));
}

TEST_F(CrossPromoControllerTest, HostileDescriptorDataStaysInsideTheDataFolderAndShowsNothingBroken) {
  Serve("good.png", Png());
  // The PNG signature is right and the rest is text, so a check of the first bytes alone would let
  // this one through.
  Serve("fake.png", "\x89PNG\r\n\x1a\n this is not a picture");
  server_->Http().Get("/files/crosspromo/huge.png", [](const httplib::Request&, httplib::Response& res) {
    // The provider is called after this handler has returned, so the running total lives in a
    // shared_ptr copied into it rather than on the stack.
    auto sent = std::make_shared<size_t>(0);
    res.set_chunked_content_provider("image/png", [sent](size_t, httplib::DataSink& sink) {
      static const std::string chunk(1 << 16, '\0');
      // Up to 100 MiB goes out in chunks of 64 KiB. Chunked transfer states no length beforehand,
      // so a size limit can only act while the data arrives.
      if (*sent >= (100u << 20)) {
        sink.done();
        return true;
      }
      *sent += chunk.size();
      // A failed write returns false, which ends the transfer once the client has gone.
      return sink.write(chunk.data(), chunk.size());
    });
  });
  const std::string outside = serverDir_ + "/planted";
  // The first three ids try to form a path out of the data folder or into a subfolder, the next
  // two use schemes other than the web's, Huge and Fake fail as pictures, and Good must still get
  // through.
  Serve("apps.json", Descriptor({{"Up", "good.png", "../../planted"},
                                 {"Abs", "good.png", outside},
                                 {"Slash", "good.png", "a/b"},
                                 {"File", "file:///etc/hostname", "com.pub.file"},
                                 {"Ftp", "ftp://127.0.0.1/x.png", "com.pub.ftp"},
                                 {"Huge", "huge.png", "com.pub.huge"},
                                 {"Fake", "fake.png", "com.pub.fake"},
                                 {"Good", "good.png", "com.pub.good"}}));
  Online();
  CrossPromoController& slot = Slot("Ad", "Big", "apps.json", R"("ShowAdOnStart": true)");
  Step();
  slot.FetchInhouseData();
  ASSERT_TRUE(Settle());

  EXPECT_EQ(Ids(slot.Apps), (std::vector<std::string>{"com.pub.good"}));
  EXPECT_EQ(slot.downloadedFiles, (std::vector<std::string>{Utils::GetImagePath(InHouse::Big, "com.pub.good")}));
  // Eight entries less the good one make 7 failures, so a bad entry is logged and does not stop
  // the ones after it.
  EXPECT_EQ(LogCount("CrossPromo: Failded to load image"), 7);
  for (const auto& name : DataFiles()) {
    // Names without the BigImage prefix are other files of the folder and pass; of those with it,
    // only the good app's is accepted.
    EXPECT_TRUE(name.rfind("BigImage", 0) != 0 || name == "BigImagecom.pub.good.png") << name;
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
  // The slot is removed only once frames run, so they come before the lookup. Quiet has no
  // ShowAdOnStart and survives the same setting.
  Step(2);
  EXPECT_EQ(FindPath("Shown"), nullptr);
  ASSERT_NE(FindPath("Quiet"), nullptr);
  EXPECT_FALSE(FindPath("QuietWindow")->ActiveSelf()) << "the window starts hidden";
}

}  // namespace

// --- display ---------------------------------------------------------------------------------------

#include "crosspromo/SlotScene.h"
#include "platform/device/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

class CrossPromoDisplayTest : public bctest::SlotSceneFixture {
 protected:
  // Opened addresses are kept in a static list, so it is emptied before each test to make the
  // exact counts below hold.
  CrossPromoDisplayTest() { engine::Application::ClearOpenedURLs(); }
};

TEST_F(CrossPromoDisplayTest, BannersRefreshToAnotherAppAndNeverRepeatOneWhileTwoAreThere) {
  BuildSlots("TopBanner");
  CrossPromoController& slot = Get("Slot");
  GiveApps(slot, 2);
  Step();
  slot.ShowAd();
  Step(3);
  ASSERT_TRUE(slot.IsShowing);
  EXPECT_TRUE(slot.PromoWindow->ActiveSelf());
  EXPECT_EQ(ShownApp(slot), 0) << "the first show is app 0";
  EXPECT_FALSE(FindPath("SlotWindow/Promo/Video")->ActiveSelf()) << "a picture hides the video surface";
  int last = 0;
  for (int refresh = 0; refresh < 6; ++refresh) {
    // The extra 0.1 s takes each wait past one refresh without reaching a second. With two apps
    // and no repeats the shown one has to alternate 0, 1, 0.
    StepSeconds(slot.RefreshTime + 0.1);
    const int now = ShownApp(slot);
    EXPECT_NE(now, last) << "refresh " << refresh;
    EXPECT_TRUE(slot.PromoWindow->ActiveSelf());
    last = now;
  }

  // One app: every refresh shows it again.
  Restart();
  BuildSlots("SmartBanner");
  CrossPromoController& one = Get("Slot");
  GiveApps(one, 1);
  Step();
  one.ShowAd();
  StepSeconds(3 * one.RefreshTime + 0.5);
  EXPECT_EQ(ShownApp(one), 0);
  EXPECT_TRUE(one.IsShowing);
  one.HideInhouseAd();
  EXPECT_FALSE(one.PromoWindow->ActiveSelf());
  // Long enough for one more refresh, so a timer still running would have brought the banner back.
  StepSeconds(one.RefreshTime + 0.5);
  EXPECT_FALSE(one.IsShowing) << "hiding stops the refresh timer";
}

TEST_F(CrossPromoDisplayTest, TheInstallButtonSendsTheClickAndOpensTheStorePage) {
  BuildSlots("Big");
  CrossPromoController& slot = Get("Slot");
  GiveApps(slot, 1);
  bctest::RecordingSender sender;
  // The sender lives on this test's stack, so it is detached again below as soon as the presses
  // are done.
  AdSeams::SetAnalytics(&sender);
  Step();
  slot.ShowAd();
  Step();
  slot.PlayBtn->Press();
  slot.PlayBtn->Press();
  AdSeams::SetAnalytics(nullptr);
  EXPECT_EQ(sender.labels, (std::vector<std::string>{"Image Big Inhouse Clicked", "Image Big Inhouse Clicked"}))
      << "listeners are replaced, never stacked";
  ASSERT_EQ(engine::Application::OpenedURLs().size(), 2u);
  EXPECT_EQ(engine::Application::OpenedURLs()[0], "https://play.example.com/store/apps/details?id=com.pub.app0");
  // A further show wires the button again. One press must then add one opening, 2 + 1 = 3; a
  // stacked listener would make it 4.
  slot.ShowAd();
  Step();
  slot.PlayBtn->Press();
  EXPECT_EQ(engine::Application::OpenedURLs().size(), 3u);
}

TEST_F(CrossPromoDisplayTest, TheInterstitialCountsDownFiveSecondsThenOpensTheStoreEvenWhenHidden) {
  BuildSlots("InhouseAd");
  CrossPromoController& slot = Get("Slot");
  GiveApps(slot, 2);
  Step();
  slot.ShowAd();
  Step();
  ASSERT_TRUE(slot.IsShowing);
  auto* count = FindPath("SlotWindow/Ok/Count")->GetComponent<engine::Text>();
  auto* ring = FindPath("SlotWindow/Ok/Ring")->GetComponent<engine::Image>();
  EXPECT_EQ(count->text, "5");
  EXPECT_FALSE(slot.OkBtn->interactable);
  EXPECT_FALSE(FindPath("SlotWindow/Ok/Cancel")->ActiveSelf());
  EXPECT_FLOAT_EQ(ring->fillAmount, 0);
  EXPECT_EQ(slot.AppOpenAppName->text, "App 0");
  ASSERT_TRUE(slot.AppOpenAppIcon->sprite);
  EXPECT_EQ(slot.AppOpenAppIcon->sprite->GetTexture()->Width(), 8) << "the Icon slot's picture of the same app";
  EXPECT_FALSE(FindPath("SlotWindow/TitlePanel")->ActiveSelf()) << "no video: the title panel is hidden";

  struct Moment {
    double at;
    const char* text;
  };
  // One frame has already run since ShowAd, so the clock starts at 1/60 and each wait covers only
  // the difference to the next moment.
  double now = 1.0 / 60;
  // The moments sit mid-second, away from the changes. 5 still stands at 1.5 s, then the number
  // drops by one a second: 4 at 2.5 and 0 at 6.5.
  for (const Moment& m : {Moment{1.5, "5"}, Moment{2.5, "4"}, Moment{3.5, "3"}, Moment{4.5, "2"}, Moment{5.5, "1"},
                          Moment{6.5, "0"}}) {
    StepSeconds(m.at - now);
    now = m.at;
    EXPECT_EQ(count->text, m.text) << "at " << m.at;
  }
  EXPECT_GT(ring->fillAmount, 0.9f);
  slot.HideInhouseAd();  // the countdown keeps running
  // At 7.2 s the cancel mark has replaced count and ring but the button is still locked; by 7.6 s
  // it is unlocked and the store has opened.
  StepSeconds(7.2 - now);
  EXPECT_TRUE(FindPath("SlotWindow/Ok/Cancel")->ActiveSelf());
  EXPECT_FALSE(FindPath("SlotWindow/Ok/Count")->ActiveSelf());
  EXPECT_FALSE(FindPath("SlotWindow/Ok/Ring")->ActiveSelf());
  EXPECT_FALSE(slot.OkBtn->interactable);
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
  StepSeconds(0.4);
  EXPECT_TRUE(slot.OkBtn->interactable);
  EXPECT_EQ(engine::Application::OpenedURLs(),
            (std::vector<std::string>{"https://play.example.com/store/apps/details?id=com.pub.app0"}));
  StepSeconds(10);
  EXPECT_EQ(engine::Application::OpenedURLs().size(), 1u) << "the interstitial never refreshes";
}

TEST_F(CrossPromoDisplayTest, TheAppOpenScreenShowsTheGamesNameShortenedPastSixteenCharacters) {
  // The limit counts characters, not bytes: é takes two bytes in UTF-8, yet the last name is cut
  // after 16 characters, C included. 16 characters pass unchanged and 17 lose the last one to the
  // dots.
  const std::pair<const char*, const char*> names[] = {
      {"Burger Corner", "Burger Corner"},
      {"Sixteen chars ok", "Sixteen chars ok"},
      {"Seventeen chars!!", "Seventeen chars!..."},
      {"Café Café Café Café", "Café Café Café C..."},
  };
  for (const auto& [name, shown] : names) EXPECT_EQ(CrossPromoController::ShortProductName(name), shown);

  BuildSlots("AppOpen");
  CrossPromoController& slot = Get("Slot");
  GiveApps(slot, 1);
  Step();
  slot.ShowAd();
  Step();
  ASSERT_TRUE(slot.IsShowing);
  EXPECT_EQ(slot.AppName->text, CrossPromoController::ShortProductName(engine::Application::ProductName()));
  EXPECT_EQ(slot.AppOpenAppName->text, "App 0");
  const float ratio = FindPath("SlotWindow/Promo")->GetComponent<engine::AspectRatioFitter>()->aspectRatio;
  EXPECT_TRUE(ratio == 1.0f || ratio == 1.8f) << ratio;
  EXPECT_TRUE(FindPath("SlotWindow/TitlePanel")->ActiveSelf());
}

TEST_F(CrossPromoDisplayTest, WhatStopsAShow) {
  // No picture of the app in the Icon slot: the interstitial stops before opening.
  BuildSlots("InhouseAd");
  CrossPromoController& ad = Get("Slot");
  ad.Apps.push_back({"Lonely", "", "com.pub.lonely"});
  // The app's own picture is there, so only the one missing from the Icon slot can stop this show.
  engine::PersistentData::WriteFileAtomically(Utils::GetImagePath(InHouse::InhouseAd, "com.pub.lonely"), Png());
  Step();
  ad.ShowAd();
  Step();
  EXPECT_FALSE(ad.IsShowing);

  // A missing picture ends the show, but the refresh timer was restarted.
  Restart();
  BuildSlots("TopBanner");
  CrossPromoController& top = Get("Slot");
  top.Apps.push_back({"Gone", "", "com.pub.gone"});
  Step();
  top.ShowAd();
  Step();
  EXPECT_FALSE(top.IsShowing);
  // The picture arrives after the failed show. Nobody calls ShowAd again, so the banner can only
  // appear through the timer.
  engine::PersistentData::WriteFileAtomically(Utils::GetImagePath(InHouse::TopBanner, "com.pub.gone"), Png());
  StepSeconds(top.RefreshTime + 0.2);
  EXPECT_TRUE(top.IsShowing);

  // The native slot keeps away while the big slot shows.
  Restart();
  BuildSlots("Native", bctest::SlotObjects("Bigs", "Big"));
  CrossPromoController& native = Get("Slot");
  CrossPromoController& big = Get("Bigs");
  // The manager's Big reference is set by hand, so that the native slot has a big slot to look out
  // for.
  IH_AdsManager::Instance()->Big = engine::Ref<CrossPromoController>(&big);
  GiveApps(native, 1);
  GiveApps(big, 1);
  Step();
  big.ShowAd();
  native.ShowAd();
  Step();
  EXPECT_TRUE(big.IsShowing);
  EXPECT_FALSE(native.IsShowing);
  big.HideInhouseAd();
  native.ShowAd();
  Step();
  EXPECT_TRUE(native.IsShowing);

  // Ads removed: nothing shows.
  Restart();
  LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "AdsLayer", "components": [{"type": "Adds"}, {"type": "AddsCalling"}]}]})");
  PrefKeys::Write(PrefKeys::adspur, 1);
  BuildSlots("Big");
  GiveApps(Get("Slot"), 1);
  Step();
  Get("Slot").ShowAd();
  Step();
  EXPECT_FALSE(Get("Slot").IsShowing);
}

}  // namespace

// --- video -----------------------------------------------------------------------------------------

#include "crosspromo/IH_VideoAdsManager.h"
#include "platform/video/VideoPlayer.h"
#include "support/TestVideos.h"

namespace {

class CrossPromoVideoTest : public bctest::SlotSceneFixture {
 protected:
  // The slots with the settings object (in-house ads on) and the video list beside them; the list
  // holds three apps whose videos 0 and 2 arrived (1 failed: its gap).
  void BuildVideoSlots(const std::string& format) {
    BuildSlots(format, R"({"name": "AdsLayer", "components": [{"type": "Adds"}, {"type": "AddsCalling"},
        {"type": "IH_VideoAdsManager"}]})");
    IH_VideoAdsManager& videos = *IH_VideoAdsManager::Instance();
    for (int i = 0; i < 3; ++i) videos.Apps.push_back({"App " + std::to_string(i), "", "com.pub.app" + std::to_string(i)});
    // Only two paths enter downloadedFiles, so it has positions 0 and 1, while the files on disk
    // are numbered 0 and 2. A draw of position 1 therefore looks for video 1, which is not there.
    for (int i : {0, 2}) {
      // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on.
      ASSERT_TRUE(bctest::WriteTestVideo(IH_VideoAdsManager::VideoPath(i), 10, 10));
      videos.downloadedFiles.push_back(IH_VideoAdsManager::VideoPath(i));
    }
  }
  engine::VideoPlayer& Player() { return *FindPath("SlotWindow/Promo/Video")->GetComponent<engine::VideoPlayer>(); }
};

TEST_F(CrossPromoVideoTest, TheInterstitialPlaysTheReadyVideoWithItsTitleAndCountsItsClicksAsVideo) {
  BuildVideoSlots("InhouseAd");
  CrossPromoController& slot = Get("Slot");
  GiveApps(slot, 3);
  Step();
  ASSERT_TRUE(slot.CanShowVideoAd());
  slot.ShowAd();
  // A few frames pass so the player can open the file and deliver a first picture.
  Step(3);
  ASSERT_TRUE(slot.IsShowing);
  EXPECT_TRUE(FindPath("SlotWindow/Promo/Video")->ActiveSelf()) << "the video surface is shown";
  EXPECT_EQ(Player().url, IH_VideoAdsManager::VideoPath(0));
  EXPECT_TRUE(Player().isPlaying());
  EXPECT_TRUE(slot.IsVideoPlaying());
  EXPECT_GT(Player().framesShown(), 0) << "frames reach the render texture";
  EXPECT_TRUE(FindPath("SlotWindow/TitlePanel")->ActiveSelf()) << "a video keeps the title panel";
  EXPECT_EQ(slot.AppOpenAppName->text, "App 0");
  EXPECT_EQ(FindPath("SlotWindow/Ok/Count")->GetComponent<engine::Text>()->text, "5") << "the countdown runs for a video too";

  bctest::RecordingSender sender;
  AdSeams::SetAnalytics(&sender);
  slot.PlayBtn->Press();
  AdSeams::SetAnalytics(nullptr);
  EXPECT_EQ(sender.labels, (std::vector<std::string>{"Video InhouseAd Inhouse Clicked"}));

  slot.HideInhouseAd();
  EXPECT_FALSE(Player().isPlaying()) << "hiding stops the video";
  EXPECT_FALSE(slot.IsVideoPlaying());
}

TEST_F(CrossPromoVideoTest, AVideoThatDidNotArriveShowsNothingAndAnUnplayableOneShowsThePicture) {
  BuildVideoSlots("Big");
  CrossPromoController& slot = Get("Slot");
  GiveApps(slot, 3);
  Step();
  // Draws among the two downloaded videos: position 1 is the gap, so that show ends silently.
  slot.SelectedIndex = 1;
  slot.ShowAd();
  Step(3);
  EXPECT_FALSE(slot.IsShowing);
  EXPECT_FALSE(slot.PromoWindow->ActiveSelf());

  // A file that is not a video: logged, and the slot shows the app's picture instead.
  std::ofstream(IH_VideoAdsManager::VideoPath(0), std::ios::binary) << std::string(2000, 'v');
  slot.SelectedIndex = 0;
  // No position equals -1, so position 0 cannot be taken for a repeat of the last show.
  slot.LastIndex = -1;
  slot.ShowAd();
  Step(4);
  EXPECT_TRUE(Logged("VideoPlayer: cannot play \"" + IH_VideoAdsManager::VideoPath(0) + "\""));
  EXPECT_TRUE(slot.IsShowing);
  EXPECT_FALSE(FindPath("SlotWindow/Promo/Video")->ActiveSelf()) << "no broken video surface";
  ASSERT_TRUE(slot.PromoImage->sprite);
  EXPECT_FALSE(slot.IsVideoPlaying());
}

TEST_F(CrossPromoVideoTest, TheNextAppFollowsAfterOnePlayOfTheVideoAndBannersNeverPlayOne) {
  BuildVideoSlots("Big");
  CrossPromoController& slot = Get("Slot");
  GiveApps(slot, 3);
  slot.RefreshTime = 100;  // a picture would stay that long
  Step();
  slot.ShowAd();
  Step(2);
  ASSERT_TRUE(slot.IsVideoPlaying());
  // Position 0 came first, and a repeat is not allowed with two to draw from, so the next one has
  // to be 1.
  EXPECT_EQ(slot.LastIndex, 0);
  StepSeconds(1.2);  // the video is 1 s long
  EXPECT_EQ(slot.LastIndex, 1) << "refreshed after the video's length, to the other downloaded video (the gap)";
  EXPECT_EQ(Player().url, IH_VideoAdsManager::VideoPath(0)) << "video 2 is never chosen: only positions 0 and 1 are drawn";

  Restart();
  BuildVideoSlots("TopBanner");
  CrossPromoController& banner = Get("Slot");
  GiveApps(banner, 2);
  Step();
  // The video list is filled just as for Big, so it is the banner format that rules the video out.
  EXPECT_FALSE(banner.CanShowVideoAd());
  banner.ShowAd();
  Step(2);
  EXPECT_TRUE(banner.IsShowing);
  EXPECT_FALSE(banner.IsVideoPlaying());
}

}  // namespace
