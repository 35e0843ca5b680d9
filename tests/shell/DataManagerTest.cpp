// The data manager over real save files in a fresh data folder.
#include "shell/DataManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/PersistentData.h"
#include "shell/SaveLoadData.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Each test lets a DataManager act through its game object, then reads the save back with
// SaveLoadData, so the expectation tests the file and not the manager's memory. Restart() followed
// by Create() stands for the next run of the game; a manager pointer taken before Restart() is not
// used after it.
class DataManagerTest : public bctest::WorldFixture {
 protected:
  DataManager* Create() { return world().CreateGameObject("DataManager")->AddComponent<DataManager>(); }
  static std::unique_ptr<GameData> FromFile() { return SaveLoadData::LoadData(); }
};

TEST_F(DataManagerTest, FirstRunWritesTheDefaultRecordAndTheNextRunLoadsIt) {
  DataManager* m = Create();
  EXPECT_TRUE(Logged("Default"));
  ASSERT_TRUE(SaveLoadData::FileCheck());
  ASSERT_TRUE(FromFile());
  EXPECT_EQ(*FromFile(), GameData());
  // The total has to differ from the default record here: after the restart, 30 can only come from
  // the file, while a rewritten default would show 0.
  m->SetCoins(30, nullptr);
  Restart();
  DataManager* again = Create();
  EXPECT_TRUE(Logged("Load From file"));
  ASSERT_TRUE(again->Data);
  EXPECT_EQ(again->GetCoins(), 30);
}

TEST_F(DataManagerTest, SetCoinsWritesThroughAndLabelsTheTotal) {
  DataManager* m = Create();
  Text* label = world().CreateGameObject("label")->AddComponent<Text>();
  // SetCoins adds its amount to the total: 50 and 50 give 100, and the later -30 leaves 70. Each
  // total is read back from the file without a separate save call.
  m->SetCoins(50, label);
  m->SetCoins(50, label);
  EXPECT_EQ(label->text, "X100");
  EXPECT_EQ(FromFile()->m_PlayerData->PlayerCoins, 100);
  m->SetCoins(-30, nullptr);
  EXPECT_EQ(label->text, "X100") << "no label, no text change";
  EXPECT_EQ(FromFile()->m_PlayerData->PlayerCoins, 70);
}

TEST_F(DataManagerTest, UnlocksInMemoryAreLostWithoutASaveAndUnlockAllIsSaved) {
  DataManager* m = Create();
  // From the default record this unlocks index 1 of episode 0. The restart then drops it, as no
  // save came between.
  m->UnlockNextLevel();
  EXPECT_TRUE(m->LevelIsUnlock(0, 1));
  Restart();
  m = Create();
  EXPECT_FALSE(m->LevelIsUnlock(0, 1)) << "UnlockNextLevel does not save";
  m->UnlockAllLevels(0);
  const auto saved = FromFile();
  // Each optional is tested before the next is opened, and ASSERT ends the test on a gap, so the
  // loop below does not dereference an absent array.
  ASSERT_TRUE(saved && saved->m_EpisodeData && (*saved->m_EpisodeData)[0] && (*saved->m_EpisodeData)[0]->m_LevelData);
  for (const auto& level : *(*saved->m_EpisodeData)[0]->m_LevelData) EXPECT_TRUE(level->Unlock);
  EXPECT_EQ(m->CurrentLevelScene(), "Level1");
  m->Data->CurrentLevel = 9;
  m->UnlockNextLevel();  // the last level has no next one: nothing changes, nothing breaks
  m->UnlockAllWeapons();
  // The record is loaded again after UnlockAllWeapons, so the flags checked below are the stored
  // ones.
  const auto weapons = FromFile();
  ASSERT_TRUE(weapons && weapons->m_WeaponData && weapons->m_WeaponData->m_Weapons);
  for (const auto& category : *weapons->m_WeaponData->m_Weapons) {
    for (const auto& w : *category->Weapon) EXPECT_TRUE(w->unlock);
  }
}

TEST_F(DataManagerTest, ADamagedSaveIsMovedAsideAndPlayStartsFromTheDefault) {
  {
    // The inner block closes the stream, so the bytes are on disk before Create() makes the
    // manager that loads them.
    std::ofstream out(SaveLoadData::SavePath(), std::ios::binary);
    out << "this is not a save file at all";
  }
  DataManager* m = Create();
  ASSERT_TRUE(m->Data);
  EXPECT_EQ(*m->Data, GameData());
  EXPECT_TRUE(Logged("moved to"));
  EXPECT_TRUE(std::filesystem::exists(SaveLoadData::SavePath() + ".bad-1")) << "kept, never deleted";
  // The broken file was moved away, so a readable save at the old path means a new one was written
  // with the default record.
  EXPECT_EQ(*FromFile(), GameData());
}

// Runs `body` in a child process killed after `seconds`; its exit status, or -signal.
int InChild(unsigned seconds, const std::function<int()>& body) {
  // The child works on a copy of the parent's memory, so a failed EXPECT in it would not reach the
  // parent's results. That is why a body returns a number. Files it writes do stay visible to the
  // parent.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A normal exit gives the body's value, zero or above; a child ended by the alarm gives
  // -SIGALRM, so the two cannot be confused.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DataManagerTest, AFifoAtTheSavePathNeitherHangsNorStays) {
  // Opening a FIFO for reading normally blocks until a writer opens it, so the load runs in a
  // child with a ten second limit.
  ASSERT_EQ(::mkfifo(SaveLoadData::SavePath().c_str(), 0644), 0);
  const int status = InChild(10, [&] {
    DataManager* m = Create();
    return m->Data && *m->Data == GameData() && Logged("not a regular file") ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << (status == -SIGALRM ? "the load blocked" : "");
  EXPECT_TRUE(std::filesystem::is_fifo(SaveLoadData::SavePath() + ".bad-1")) << "moved aside, not deleted";
  EXPECT_EQ(*FromFile(), GameData()) << "a real save file took its place";
}

TEST_F(DataManagerTest, ADamagedSaveFallsBackToTheLastGoodCopy) {
  DataManager* m = Create();
  m->SetCoins(40, nullptr);
  m->SetCoins(2, nullptr);  // the save with 40 becomes the .bak
  { std::ofstream(SaveLoadData::SavePath(), std::ios::binary | std::ios::trunc) << "scribbled"; }
  Restart();
  DataManager* again = Create();
  EXPECT_EQ(again->GetCoins(), 40) << "the last good copy beats the default record";
  EXPECT_TRUE(Logged("going on from the last good copy"));
  // The file set aside must hold the damaged bytes unchanged, not the recovered record.
  EXPECT_EQ(ReadAll(SaveLoadData::SavePath() + ".bad-1"), "scribbled");
  EXPECT_EQ(FromFile()->m_PlayerData->PlayerCoins, 40) << "and it is the save again";
}

TEST_F(DataManagerTest, AnUnreadableSaveIsLeftAloneAndPlayGoesOnInMemory) {
  DataManager* m = Create();
  m->SetCoins(40, nullptr);
  m->SetCoins(2, nullptr);
  const std::string path = SaveLoadData::SavePath();
  // The save now holds 42 and the copy before it 40, so the value seen later tells which file was
  // used.
  const std::string stored = ReadAll(path);
  namespace fs = std::filesystem;
  // Other users may pass through the folder but not list it or create files in it, so the child
  // can still reach the .bak by its name.
  fs::permissions(dataDir(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(path, fs::perms::none);
  Restart();
  // Permission denied for real: a child without root's right to read anything.
  const int status = InChild(10, [&] {
    // Root ignores permission bits, so the child gives up that right. The group goes first,
    // because after setuid the process may no longer change it. Exit status 10 means the switch
    // itself failed.
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    PersistentData::SetPath(dataDir() + "/");  // a fresh look at the folder, as this user
    DataManager* again = Create();
    if (!again->MemoryOnly() || again->GetCoins() != 40) return 1;  // from the .bak
    if (!Logged("file cannot be read (Permission denied); left as it is")) return 2;
    again->SetCoins(100, nullptr);
    return again->GetCoins() == 140 ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
  // The parent may be an ordinary user too, and needs its read right back before it can compare
  // the bytes.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadAll(path), stored) << "never rewritten";
  EXPECT_FALSE(fs::exists(path + ".bad-1")) << "not damage: never moved aside";
}

TEST_F(DataManagerTest, ASecondInstanceOnTheFolderKeepsItsProgressInMemory) {
  DataManager* m = Create();
  m->SetCoins(10, nullptr);
  const std::string stored = ReadAll(SaveLoadData::SavePath());
  const std::string folder = dataDir();
  Restart();
  EXPECT_EQ(InChild(10, [&] {
              PersistentData::SetPath(folder);  // its own instance: the parent holds the folder
              DataManager* again = Create();
              if (!again->MemoryOnly() || !Logged("another instance")) return 1;
              again->SetCoins(5, nullptr);
              return again->GetCoins() == 15 ? 0 : 2;
            }),
            0);
  // The child reached 15 in memory, yet the file must keep the bytes written with 10.
  EXPECT_EQ(ReadAll(SaveLoadData::SavePath()), stored);
}

TEST_F(DataManagerTest, ASecondManagerRemovesItself) {
  DataManager* first = Create();
  // Ref is used in place of a raw pointer because it can be tested after the object is destroyed.
  // The Step() below gives the second manager a frame in which to go.
  const Ref<DataManager> second(Create());
  Step();
  EXPECT_EQ(DataManager::Instance(), first);
  EXPECT_FALSE(second);
}

}  // namespace
