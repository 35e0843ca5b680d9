// The front end as a player meets it: splash, main menu, sound switch, level list, play.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/device/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PrefKeys.h"
#include "shell/Splasher.h"
#include "support/UiInput.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Plays the menu scenes by clicking objects found by path, then checks the active scene, the
// stored preferences and the master volume. Scene changes take several frames, so tests wait for
// them with WaitForScene or step a known time.
class FrontEndTest : public bctest::WorldFixture {
 protected:
  void OpenMenu() {
    LoadScene("MainMenu");
    StepSeconds(1.2);  // the coin label's reveal takes 1 s
  }
  GameObject& Find(const std::string& path) {
    GameObject* g = FindPath(path);
    if (!g) ADD_FAILURE() << "no object " << path;
    static GameObject* none = nullptr;
    return g ? *g : *none;
  }
  bool Interactable(const std::string& path) { return Find(path).GetComponent<Button>()->IsInteractable(); }
  std::string ActiveSceneName() { return SceneManager::GetActiveScene().name; }
  void WaitForScene(const std::string& name) {
    // Gives the load up to 30 frames and stops as soon as the scene is active. A load that never
    // ends therefore fails the expectation below instead of hanging the test.
    for (int i = 0; i < 30 && ActiveSceneName() != name; ++i) Step();
    EXPECT_EQ(ActiveSceneName(), name);
  }
};

TEST_F(FrontEndTest, FirstStartWritesDefaultsAndOffersOnlyTheFirstLevel) {
  OpenMenu();
  // The fallback -1 shows that the key was really stored; a missing key would return -1 and not 1.
  EXPECT_EQ(PlayerPrefs::GetInt("Volume", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstInGame", -1), 1);
  EXPECT_EQ(FindPath("Canvas/CoinPanel/Coins")->GetComponent<Text>()->text, "$0");
  EXPECT_TRUE(Find("Canvas/SoundOn").ActiveSelf());
  EXPECT_FALSE(Find("Canvas/SoundOff").ActiveSelf());
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  const bool expected[] = {true, false, false, false};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Interactable("Canvas/LevelPanel/Levels/Level" + std::to_string(k)), expected[k]) << k;
  }
}

TEST_F(FrontEndTest, SoundOffSurvivesARestartAndSilencesTheGameplayToo) {
  OpenMenu();
  bctest::Click(*this, Find("Canvas/SoundOn"));
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Volume), 0);
  EXPECT_TRUE(Find("Canvas/SoundOff").ActiveSelf());
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);

  // What survives the restart is the stored preference, so the reopened menu has to show the off
  // button and silence the listener from that alone.
  Restart();
  OpenMenu();
  EXPECT_TRUE(Find("Canvas/SoundOff").ActiveSelf());
  EXPECT_FALSE(Find("Canvas/SoundOn").ActiveSelf());
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
  bctest::Click(*this, Find("Canvas/Play"));
  WaitForScene("GamePlay");
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f) << "the master volume stays in force in later scenes";
}

TEST_F(FrontEndTest, LevelButtonStoresItsIndexBeforeTheLoadAndPlayLeavesItAlone) {
  // Together the two keys look like a later start: 1 is the value a first start leaves in
  // FirstInGame, and UnlockLevel 3 makes the button with index 3 usable.
  PrefKeys::Write(PrefKeys::UnlockLevel, 3);
  PrefKeys::Write(PrefKeys::FirstInGame, 1);
  OpenMenu();
  bctest::Click(*this, Find("Canvas/Levels"));
  ASSERT_TRUE(Find("Canvas/LevelPanel").ActiveInHierarchy());
  EXPECT_TRUE(Interactable("Canvas/LevelPanel/Levels/Level3"));
  bctest::Click(*this, Find("Canvas/LevelPanel/Levels/Level3"));
  // Checked before any wait, because the gameplay scene must find the index already stored when it
  // loads.
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Activity), 3);
  EXPECT_TRUE(Find("Canvas/LoadingPanel").ActiveSelf()) << "the loading panel shows while the load runs";
  WaitForScene("GamePlay");

  PrefKeys::Write(PrefKeys::Cash, 200);  // coins earned in play
  LoadScene("MainMenu");
  StepSeconds(1.2);
  EXPECT_EQ(FindPath("Canvas/CoinPanel/Coins")->GetComponent<Text>()->text, "$200");
  bctest::Click(*this, Find("Canvas/Play"));
  WaitForScene("GamePlay");
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Activity), 3) << "play keeps the level last chosen";
}

TEST_F(FrontEndTest, SplashReachesTheMenuAfterItsDelay) {
  LoadScene("Splash");
  // The two steps bracket the switch: still the splash at 3.5 seconds, the menu by 4.5.
  StepSeconds(3.5);
  EXPECT_EQ(ActiveSceneName(), "Splash");
  StepSeconds(1.0);
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  EXPECT_TRUE(FindPath("AudioCarrier") != nullptr) << "the audio carrier survives the scene change";
  EXPECT_TRUE(FindPath("DataManager") != nullptr);
}

TEST_F(FrontEndTest, TheMenuIsReadDuringTheSplashAndSwitchesInAsTheDelayEnds) {
  LoadScene("Splash");
  // The delay is read from the loaded scene, so the test follows the scene's own setting.
  const float delay = world().FindObjectOfType<Splasher>()->Delay;
  StepSeconds(delay - 0.1);
  ASSERT_EQ(ActiveSceneName(), "Splash") << "the delay stays as the splash sets it";
  int frames = 0;
  // The cap of 100 frames ends the loop if the switch never comes; the assertion below then
  // reports it.
  while (ActiveSceneName() == "Splash" && frames < 100) {
    Step();
    ++frames;
  }
  ASSERT_EQ(ActiveSceneName(), "MainMenu");
  // The delay ends within 0.1 s plus one frame; the switch takes no further frame.
  EXPECT_LE(frames, static_cast<int>(std::ceil(0.1 / FrameTime())) + 1);
  EXPECT_TRUE(FindPath("Canvas/Play") != nullptr);
}

}  // namespace

namespace {

// The level list's cards, buttons and promo column keep apart, and the promo column stays clear of
// the menu's corner buttons that show through the panel, on desktop and on a landscape phone.
TEST_F(FrontEndTest, TheLevelListsCardsButtonsAndPromoTilesDoNotOverlapOnDesktopOrPhone) {
  struct Box {
    std::string name;
    float x0, y0, x1, y1;
  };
  // Two boxes are apart if one ends before the other begins on either axis. Shared edges are
  // allowed: a box ending at x = 100 and one starting at 100 do not overlap.
  const auto apart = [](const Box& a, const Box& b) { return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0; };
  OpenMenu();
  Find("Canvas/LevelPanel").SetActive(true);
  Step();
  // Each promo tile waits off the list until its picture is ready, then joins the column.
  for (int k = 0; k < 3; ++k) Find("PromoTile" + std::to_string(k) + "/Window").SetActive(true);
  Step(2);
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 360}}) {
    Screen::SetSize(w, h);
    // Steps the scene on at the new size, so that the corners measured below belong to this size
    // and not the one before.
    StepSeconds(1);
    const auto box = [&](const std::string& path) {
      // Corners 0 and 2 lie opposite each other and serve as the lower and upper ends on both
      // axes, which is enough for an upright rectangle.
      Vector3 c[4];
      Find(path).GetComponent<RectTransform>()->GetWorldCorners(c);
      return Box{path, c[0].x, c[0].y, c[2].x, c[2].y};
    };
    const std::string panel = "Canvas/LevelPanel/";
    // The promo boxes are kept in their own list because they are compared twice: with the rest of
    // the level list, and then alone with the corner buttons.
    std::vector<Box> promo = {box(panel + "PromoTiles/Heading")};
    for (int k = 0; k < 3; ++k) promo.push_back(box(panel + "PromoTiles/PromoTile" + std::to_string(k)));
    std::vector<Box> boxes = {box(panel + "Heading"), box(panel + "Hint"), box(panel + "Back")};
    for (int k = 0; k < 4; ++k) boxes.push_back(box(panel + "Levels/Level" + std::to_string(k)));
    boxes.insert(boxes.end(), promo.begin(), promo.end());
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& a = boxes[i];
      EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= w && a.y1 <= h) << a.name << " leaves the " << w << "x" << h << " screen";
      // Starting at i + 1 compares each pair once and no box with itself: 11 boxes make 55 pairs
      // for each screen size.
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        EXPECT_TRUE(apart(a, boxes[j])) << a.name << " overlaps " << boxes[j].name << " at " << w << "x" << h;
      }
    }
    for (const char* corner : {"Canvas/SoundOn", "Canvas/Settings", "Canvas/Privacy"}) {
      for (const Box& p : promo) EXPECT_TRUE(apart(p, box(corner))) << p.name << " overlaps " << corner << " at " << w << "x" << h;
    }
  }
  // The screen size is static state, so the desktop size is put back for the tests that follow.
  Screen::SetSize(1280, 720);
}

}  // namespace
