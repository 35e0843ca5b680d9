// Files written by an earlier build, committed as they were: every key and record must still read
// by its literal name, so a player's coins and progress survive an update of the game.
#include "shell/PrefKeys.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/prefs/PlayerPrefs.h"
#include "shell/DataManager.h"
#include "shell/SaveLoadData.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

class StoredFixtures : public bctest::WorldFixture {
 protected:
  void Install(const char* fixture, const std::string& as) {
    fs::copy_file(fs::path(BC_SOURCE_DIR) / "tests/shell/data" / fixture, fs::path(dataDir()) / as,
                  fs::copy_options::overwrite_existing);
  }
};

TEST_F(StoredFixtures, APreferenceFileFromAnEarlierBuildReadsEveryKeyByItsName) {
  Install("prefs-v1.bin", std::string(engine::PlayerPrefs::kFileName));
  engine::PlayerPrefs::Reload();
  // The literal texts are the point: a key renamed in code ("Cash" to "cash") reads 0 here.
  const std::pair<const char*, const char*> keys[] = {
      {PrefKeys::FirstInGame, "FirstInGame"}, {PrefKeys::Volume, "Volume"},
      {PrefKeys::Cash, "Cash"},               {PrefKeys::UnlockLevel, "UnlockLevel"},
      {PrefKeys::Activity, "Activity"},       {PrefKeys::Tutorial, "Tutorial"},
      {PrefKeys::PizzaTask, "PizzaTask"},     {PrefKeys::Show_Ads, "Show_Ads"},
      {PrefKeys::adspur, "adspur"},           {PrefKeys::SubscriptionOffer, "SubscriptionOffer"},
      {PrefKeys::IsRussia, "IsRussia"},       {PrefKeys::CanShowRate, "CanShowRate"},
      {PrefKeys::AmazonAds, "AmazonAds"},
  };
  const int32_t stored[] = {1, 0, 1234, 3, 2, 1, 1, 1, 1, 7, 1, 1, 1};
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_STREQ(keys[i].first, keys[i].second);
    EXPECT_EQ(PrefKeys::Read(keys[i].first), stored[i]) << keys[i].second;
  }
  EXPECT_EQ(PrefKeys::Add(PrefKeys::Cash, 100), 1334) << "coins carry on from the stored amount";
}

TEST_F(StoredFixtures, ASaveFromAnEarlierBuildLoadsWithItsProgress) {
  Install("Tamsel-v1.Data", SaveLoadData::fileName);
  DataManager* m = world().CreateGameObject("DataManager")->AddComponent<DataManager>();
  EXPECT_TRUE(Logged("Load From file"));
  ASSERT_TRUE(m->Data);
  EXPECT_EQ(m->GetCoins(), 4321);
  EXPECT_EQ(m->Data->m_CharacterData->CurrentCharacter, 2);
  EXPECT_EQ(m->Data->m_WeaponData->CurrentLightWeapon, 1);
  EXPECT_EQ(m->CurrentLevelScene(), "Level3");
  EXPECT_TRUE(m->LevelIsUnlock(0, 2));
  EXPECT_FALSE(m->LevelIsUnlock(0, 3));
  EXPECT_TRUE((*(*m->Data->m_WeaponData->m_Weapons)[0]->Weapon)[1]->unlock);
}

}  // namespace
