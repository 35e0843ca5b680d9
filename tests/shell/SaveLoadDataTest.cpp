// The save file in the persistent-data folder: absent, saved and loaded, damaged or foreign, and
// surviving a process killed in the middle of saving.
#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"
#include "shell/GameDataNrbf.h"
#include "shell/SaveLoadData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <vector>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PersistentData;
using Status = SaveLoadData::LoadResult::Status;

namespace {

// Gives each test a new temporary folder and points the process-wide persistent-data path at it
// before any save call, since the save path is derived from it. Log lines are captured for the
// length of the test, so tests can require a message or require silence. TearDown() ends the
// capture and removes the folder, ignoring removal errors.
class SaveLoadDataTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bc-save-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    PersistentData::SetPath(folder_);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // Puts arbitrary bytes where the save belongs, bypassing SaveData(). The stream closes at the
  // end of the statement, so a load that follows sees the whole file.
  void WriteRaw(const std::string& bytes) {
    std::ofstream(SaveLoadData::SavePath(), std::ios::binary | std::ios::trunc) << bytes;
  }

  // The level and the text must match on the same captured line.
  static bool Logged(LogLevel level, const std::string& text) {
    for (const auto& line : Log::Captured()) {
      if (line.level == level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string folder_;
};

}  // namespace

TEST_F(SaveLoadDataTest, WithoutAFileLoadsNothingAndSaysSo) {
  EXPECT_FALSE(SaveLoadData::FileCheck());
  EXPECT_EQ(SaveLoadData::LoadData(), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Error, "No File Found"));
  EXPECT_EQ(SaveLoadData::LoadDataReporting().status, Status::NoFile);
}

TEST_F(SaveLoadDataTest, SavedRecordLoadsBackFromTamselData) {
  EXPECT_EQ(SaveLoadData::SavePath(), folder_ + "/Tamsel.Data");
  GameData record;
  record.m_PlayerData->PlayerCoins = 100;
  (*(*record.m_EpisodeData)[0]->m_LevelData)[1]->Unlock = true;
  ASSERT_TRUE(SaveLoadData::SaveData(record));
  EXPECT_TRUE(SaveLoadData::FileCheck());

  auto loaded = SaveLoadData::LoadData();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(*loaded, record);

  // A second save replaces the first, which stays as the last good copy; no temporary file is left.
  record.m_PlayerData->PlayerCoins = 200;
  ASSERT_TRUE(SaveLoadData::SaveData(record));
  EXPECT_EQ(SaveLoadData::LoadData()->m_PlayerData->PlayerCoins, 200);
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_)) names.insert(e.path().filename().string());
  // Comparing the whole set of names also catches stray files, not just absent ones.
  EXPECT_EQ(names, (std::set<std::string>{"Tamsel.Data", "Tamsel.Data.bak", "burgercorner.lock"}));
  // The backup trails the save by one: the main file now holds 200 coins and the backup the 100
  // from the first save.
  EXPECT_EQ(SaveLoadData::LoadBackup().data->m_PlayerData->PlayerCoins, 100);
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SaveLoadDataTest, ReportsWhyAPresentFileIsNotUsed) {
  // A well-formed stream from which the cut and incomplete cases below are made.
  const std::string good = GameDataNrbf::Encode(GameData());
  struct Case {
    const char* what;
    std::string bytes;
    Status status;
    const char* reason;
  };
  // The oversized case is 4 MiB plus one byte, 4194305 in all. The last case cuts the stream
  // before the PlayerData object, id 3, and closes it with an end record, so it finishes properly
  // but refers to an object it does not contain.
  const Case cases[] = {
      {"empty file", "", Status::Damaged, "empty stream"},
      {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", Status::Damaged, "serialization header"},
      {"a text file", "coins=100\n", Status::Damaged, "serialization header"},
      {"cut short", good.substr(0, good.size() / 2), Status::Damaged, "truncated"},
      {"too large", std::string((4u << 20) + 1, '\0'), Status::Damaged, "larger than the limit"},
      {"records missing", good.substr(0, good.find("\x05\x03")) + "\x0b", Status::Damaged,
       "not in the stream"},
  };
  for (const Case& c : cases) {
    WriteRaw(c.bytes);
    Log::StartCapture();
    const auto result = SaveLoadData::LoadDataReporting();
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.data, nullptr) << c.what;
    EXPECT_NE(result.problem.find(c.reason), std::string::npos) << c.what << ": " << result.problem;
    EXPECT_TRUE(Logged(LogLevel::Warning, result.problem)) << c.what;
    EXPECT_EQ(SaveLoadData::LoadData(), nullptr) << c.what;
    EXPECT_TRUE(SaveLoadData::FileCheck()) << c.what << ": the file is left where it is";
  }
}

// Only the root id in the header changes and the records stay intact, so the stream decodes but
// leads to the wrong type. That outcome has its own status, apart from Damaged, and logs nothing.
TEST_F(SaveLoadDataTest, AFileOfAnotherRecordLoadsAsNothingWithoutAMessage) {
  // A valid stream whose root is a PlayerData.
  std::string bytes = GameDataNrbf::Encode(GameData());
  bytes[1] = 3;  // root id: the PlayerData object
  WriteRaw(bytes);
  Log::StartCapture();
  const auto result = SaveLoadData::LoadDataReporting();
  EXPECT_EQ(result.status, Status::NotGameData) << result.problem;
  EXPECT_EQ(SaveLoadData::LoadData(), nullptr);
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SaveLoadDataTest, KillingTheGameMidSaveNeverLosesTheSave) {
  GameData first;
  first.m_PlayerData->PlayerCoins = 1;
  // A good save exists before the first round, so there is something to load even if a child dies
  // before its first write.
  ASSERT_TRUE(SaveLoadData::SaveData(first));
  // The fixed seed makes the random sequence behind the delays the same on every run.
  std::mt19937 random(7);
  // Every other round two games save at once on the one folder: the folder's lock lets one write.
  PersistentData::SetPath(folder_ + "/parent");
  for (int round = 0; round < 20; ++round) {
    std::vector<pid_t> children;
    // Even rounds start one writer and odd rounds two.
    for (int writer = 0; writer < 1 + round % 2; ++writer) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      // The child never leaves this loop, so it cannot return into the test framework; only the
      // SIGKILL below ends it.
      if (child == 0) {
        PersistentData::SetPath(folder_);
        GameData record;
        for (int32_t coins = 2;; ++coins) {
          // Writer 0 saves 2, 3, 4 and so on, writer 1 saves -2, -3, -4, so no child ever saves
          // zero.
          record.m_PlayerData->PlayerCoins = writer == 0 ? coins : -coins;
          SaveLoadData::SaveData(record);
        }
      }
      children.push_back(child);
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(200, 20000)(random));
    for (pid_t child : children) ::kill(child, SIGKILL);
    // Waiting for every child ensures that no writer is still running when the parent loads the
    // file.
    for (pid_t child : children) ::waitpid(child, nullptr, 0);
    PersistentData::SetPath(folder_);
    auto loaded = SaveLoadData::LoadDataReporting();
    ASSERT_EQ(loaded.status, Status::Loaded) << "round " << round << ": " << loaded.problem;
    // Zero is the amount in a default record, and neither the first save nor any child writes it.
    // Finding it would mean that progress had been replaced by a new record.
    EXPECT_NE(loaded.data->m_PlayerData->PlayerCoins, 0);
    PersistentData::SetPath(folder_ + "/parent");
  }
  PersistentData::SetPath(folder_);
}
