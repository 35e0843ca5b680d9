// The save record's default contents and the constructors' empty slots.
#include "shell/GameData.h"

#include <gtest/gtest.h>

// Checks what a default-built save record contains and what the sizing constructors of its parts
// allocate. The first test walks from the record down through weapons and episodes, asserting each
// optional before it is dereferenced, so a missing part ends the test instead of reading an empty
// optional. The second test builds the parts directly, where the slots exist but hold null.
TEST(GameData, DefaultRecordIsANewPlayer) {
  const GameData d;
  ASSERT_TRUE(d.m_PlayerData && d.m_CharacterData && d.m_WeaponData && d.m_EpisodeData);
  EXPECT_EQ(d.m_PlayerData->PlayerCoins, 0);
  EXPECT_EQ(d.m_CharacterData->CurrentCharacter, 0);
  EXPECT_EQ(d.CurrentEpisode, 0);
  EXPECT_EQ(d.CurrentLevel, 0);

  const WeaponData& w = *d.m_WeaponData;
  EXPECT_EQ(w.CurrentLightWeapon, 0);
  EXPECT_EQ(w.CurrentHeavyWeapon, 0);
  EXPECT_EQ(w.CurrentRangedWeapon, 0);
  ASSERT_TRUE(w.m_Weapons);
  ASSERT_EQ(w.m_Weapons->size(), 2u);
  for (const auto& category : *w.m_Weapons) {
    ASSERT_TRUE(category && category->Weapon);
    ASSERT_EQ(category->Weapon->size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      ASSERT_TRUE((*category->Weapon)[k]);
      EXPECT_EQ((*category->Weapon)[k]->Name, "Weapon");
      // Only the first weapon of each category starts unlocked: k = 0 expects true, k = 1 to 4
      // expect false.
      EXPECT_EQ((*category->Weapon)[k]->unlock, k == 0) << k;
    }
  }

  ASSERT_EQ(d.m_EpisodeData->size(), 1u);
  const auto& episode = (*d.m_EpisodeData)[0];
  ASSERT_TRUE(episode && episode->m_LevelData);
  EXPECT_EQ(episode->EpisodeTotalLevel, 10);
  EXPECT_TRUE(episode->Unlock);
  ASSERT_EQ(episode->m_LevelData->size(), 10u);
  for (size_t k = 0; k < 10; ++k) {
    const auto& level = (*episode->m_LevelData)[k];
    ASSERT_TRUE(level);
    // Scene names count from 1 while slots count from 0, so slot 0 is "Level1" and slot 9 is
    // "Level10".
    EXPECT_EQ(level->LevelSceneName, "Level" + std::to_string(k + 1));
    EXPECT_EQ(level->Unlock, k == 0) << k;
  }
}

TEST(GameData, ConstructorsAllocateEmptySlots) {
  const EpisodeData episode(3, true);
  EXPECT_EQ(episode.EpisodeTotalLevel, 3);
  EXPECT_TRUE(episode.Unlock);
  ASSERT_TRUE(episode.m_LevelData);
  // Comparing with three disengaged optionals checks the size and the emptiness of every slot at
  // once.
  EXPECT_EQ(*episode.m_LevelData, std::vector<std::optional<LevelData>>(3));

  const WeaponCategoriesData category(4);
  ASSERT_TRUE(category.Weapon);
  EXPECT_EQ(*category.Weapon, std::vector<std::optional<WeaponSelectionData>>(4));

  EXPECT_EQ(WeaponSelectionData(true).Name, "Weapon");
  EXPECT_TRUE(WeaponSelectionData(true).unlock);
  EXPECT_EQ(LevelData("Kitchen", true).LevelSceneName, "Kitchen");
  EXPECT_EQ(PlayerData(7).PlayerCoins, 7);
  EXPECT_EQ(CharacterData(2).CurrentCharacter, 2);

  // A negative count cannot allocate; it gives an empty array rather than a crash.
  EXPECT_TRUE(EpisodeData(-1, false).m_LevelData->empty());
  EXPECT_TRUE(WeaponCategoriesData(-5).Weapon->empty());
}
