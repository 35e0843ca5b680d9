// The data manager over real save files in a fresh data folder.
#include "shell/DataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/PersistentData.h"
#include "shell/SaveLoadData.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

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
  m->UnlockNextLevel();
  EXPECT_TRUE(m->LevelIsUnlock(0, 1));
  Restart();
  m = Create();
  EXPECT_FALSE(m->LevelIsUnlock(0, 1)) << "UnlockNextLevel does not save";
  m->UnlockAllLevels(0);
  const auto saved = FromFile();
  ASSERT_TRUE(saved && saved->m_EpisodeData && (*saved->m_EpisodeData)[0] && (*saved->m_EpisodeData)[0]->m_LevelData);
  for (const auto& level : *(*saved->m_EpisodeData)[0]->m_LevelData) EXPECT_TRUE(level->Unlock);
  EXPECT_EQ(m->CurrentLevelScene(), "Level1");
  m->Data->CurrentLevel = 9;
  m->UnlockNextLevel();  // the last level has no next one: nothing changes, nothing breaks
  m->UnlockAllWeapons();
  const auto weapons = FromFile();
  ASSERT_TRUE(weapons && weapons->m_WeaponData && weapons->m_WeaponData->m_Weapons);
  for (const auto& category : *weapons->m_WeaponData->m_Weapons) {
    for (const auto& w : *category->Weapon) EXPECT_TRUE(w->unlock);
  }
}

TEST_F(DataManagerTest, ADamagedSaveIsMovedAsideAndPlayStartsFromTheDefault) {
  {
    std::ofstream out(SaveLoadData::SavePath(), std::ios::binary);
    out << "this is not a save file at all";
  }
  DataManager* m = Create();
  ASSERT_TRUE(m->Data);
  EXPECT_EQ(*m->Data, GameData());
  EXPECT_TRUE(Logged("moved to"));
  EXPECT_TRUE(std::filesystem::exists(SaveLoadData::SavePath() + ".bad-1")) << "kept, never deleted";
  EXPECT_EQ(*FromFile(), GameData());
}

TEST_F(DataManagerTest, ASecondManagerRemovesItself) {
  DataManager* first = Create();
  const Ref<DataManager> second(Create());
  Step();
  EXPECT_EQ(DataManager::Instance(), first);
  EXPECT_FALSE(second);
}

}  // namespace
