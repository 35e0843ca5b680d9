// The whole game played by the automated player, as a person plays it (walking, turning the view
// to aim, pressing the HUD's buttons): the first day from the splash screen to the level-complete
// panel with the cash in the save, the busier day from its level button, the pizza day made by
// dragging and tapping, a day where every customer is left waiting, and a day the player cannot do
// failing loudly.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "platform/files/PersistentData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
  int status = -1;
  std::string log;
};

class AutoPlayerRun : public bctest::WorldFixture {
 protected:
  // Runs the game headless on a data folder of its own (this process holds the lock of the
  // fixture's); the log goes to a file read back after.
  GameRun Game(const std::string& args) {
    const fs::path out = fs::path(dataDir()) / "run.log";
    const std::string command = "timeout 300 '" + game_.string() + "' --headless --log --data-dir '" + GameDir() +
                                "' " + args + " >'" + out.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    GameRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    run.log = ss.str();
    return run;
  }
  std::string GameDir() const { return (fs::path(dataDir()) / "game").string(); }
  // Reads or writes the game folder's preferences, letting go of its lock after.
  int StoredCash() { return WithGameFolder([] { return engine::PlayerPrefs::GetInt("Cash"); }); }
  void StoreCash(int cash) {
    WithGameFolder([cash] {
      engine::PlayerPrefs::SetInt("Cash", cash);
      return 0;
    });
  }
  template <class F>
  int WithGameFolder(F f) {
    engine::PersistentData::SetPath(GameDir());
    engine::PlayerPrefs::Reload();
    const int result = f();
    engine::PersistentData::SetPath(dataDir());
    engine::PlayerPrefs::Reload();
    return result;
  }
  static bool Has(const GameRun& run, const std::string& text) { return run.log.find(text) != std::string::npos; }

  fs::path game_ = fs::path(BC_BINARY_DIR) / "burgercorner";
};

TEST_F(AutoPlayerRun, TheFirstDayIsStockedServedAndCompletedAndItsCashIsSaved) {
  ASSERT_TRUE(fs::exists(game_)) << game_ << " is not built";
  StoreCash(50);  // an earlier day's earnings stay and grow
  const GameRun run = Game("--autoplay-strict --seconds 900");
  EXPECT_EQ(run.status, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
  for (const char* step : {"tap Level0", "put the ketchup on its shelf", "put the mayonnaise on its shelf",
                           "put the buns on its shelf", "throw the empty box in the bin", "lay the patty in the pan",
                           "tap FlipButton", "close the burger", "hand the burger over at the counter", "take the cash"}) {
    EXPECT_TRUE(Has(run, step)) << "the player never did: " << step;
  }
  EXPECT_TRUE(Has(run, "OrderSystem: the day is won"));
  EXPECT_TRUE(Has(run, "day summary: served 3, lost 0, cash 300, time "));
  EXPECT_TRUE(Has(run, "autoplay: day complete"));
  EXPECT_FALSE(Has(run, "walked out unserved"));
  EXPECT_EQ(StoredCash(), 350);
}

TEST_F(AutoPlayerRun, TheBusierDayFromItsLevelServesFourCustomers) {
  ASSERT_TRUE(fs::exists(game_));
  const GameRun run = Game("--autoplay-strict --level 3 --seconds 900");
  EXPECT_EQ(run.status, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
  EXPECT_FALSE(Has(run, "tap Level0")) << "--level starts in the shop, not in the menu";
  EXPECT_TRUE(Has(run, "day summary: served 4, lost 0, cash 400, time "));
  EXPECT_EQ(StoredCash(), 400);
}

TEST_F(AutoPlayerRun, ThePizzaDayIsMadeByDragsAndTapsBakedAndRewarded) {
  ASSERT_TRUE(fs::exists(game_));
  const GameRun run = Game("--autoplay-strict --level 2 --seconds 300");
  EXPECT_EQ(run.status, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
  // Every stage, in order, each answered by the game before the next began.
  size_t at = 0;
  for (const char* step : {"drag the flour onto the mixer", "watch the flour pour", "drag the water onto the mixer",
                           "drag the oil onto the mixer", "tap Mix", "tap Stop", "roll the dough out with the pin",
                           "drag the ladle onto the dough", "hold to spread the sauce", "drag ScoopPepperoni onto the pizza",
                           "drag ScoopOlive onto the pizza", "drag ScoopMushroom onto the pizza",
                           "carry the pizza to the oven", "tap Bake", "watch the closing cut-scene", "autoplay: day complete"}) {
    const size_t found = run.log.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step;
    at = found;
  }
  EXPECT_FALSE(Has(run, "failed: expected"));
  EXPECT_EQ(StoredCash(), 100) << "the pizza's reward";
  EXPECT_EQ(WithGameFolder([] { return engine::PlayerPrefs::GetInt("PizzaTask", -1); }), 2) << "the pizza is made";
}

TEST_F(AutoPlayerRun, CustomersLeftWaitingStrikeOutAndTheDayFails) {
  ASSERT_TRUE(fs::exists(game_));
  // Coarser frames: the three customers wait 250 s each.
  const GameRun run = Game("--autoplay-timeouts --autoplay-strict --dt 0.05 --seconds 1500");
  EXPECT_EQ(run.status, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
  EXPECT_TRUE(Has(run, "walked out unserved (strike 3 of 3)"));
  EXPECT_TRUE(Has(run, "OrderSystem: the day is lost"));
  EXPECT_FALSE(Has(run, "the day is won"));
  EXPECT_TRUE(Has(run, "day summary: served 0, lost 3, cash 0"));
  EXPECT_EQ(StoredCash(), 0);
}

TEST_F(AutoPlayerRun, ADayThePlayerCannotDoFailsLoudlyNamingTheStep) {
  ASSERT_TRUE(fs::exists(game_));
  // A level past the end of the list starts no day at all: the player's plan waits for food boxes
  // in vain.
  const GameRun strict = Game("--autoplay-strict --level 5 --seconds 300");
  EXPECT_EQ(strict.status, 1);
  EXPECT_TRUE(Has(strict, "autoplay: step 'wait for the food boxes' failed: expected food boxes at the delivery"))
      << strict.log.substr(strict.log.size() > 2000 ? strict.log.size() - 2000 : 0);
  const GameRun lenient = Game("--autoplay --level 5 --seconds 40");
  EXPECT_EQ(lenient.status, 0) << "without strict the failure is logged and the run goes on";
  EXPECT_TRUE(Has(lenient, "failed: expected food boxes at the delivery"));
}

}  // namespace
