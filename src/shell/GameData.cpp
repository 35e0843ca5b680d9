// The save record's constructors and the default record.
#include "shell/GameData.h"

#include <algorithm>
#include <utility>

namespace {

// Builds the save record's parts, with array constructors that allocate empty slots which the
// default GameData constructor then fills one by one.
constexpr int32_t kWeaponCategories = 2;
constexpr int32_t kWeaponsPerCategory = 5;
constexpr int32_t kLevelsInFirstEpisode = 10;

}  // namespace

LevelData::LevelData(std::string sceneName, bool isUnlock) : LevelSceneName(std::move(sceneName)), Unlock(isUnlock) {}

EpisodeData::EpisodeData(int32_t TotalLevel, bool isUnlock)
    : EpisodeTotalLevel(TotalLevel),
      Unlock(isUnlock),
      m_LevelData(std::in_place, static_cast<size_t>(std::max<int32_t>(TotalLevel, 0))) {}

WeaponSelectionData::WeaponSelectionData(bool isunlock) : unlock(isunlock) {}

// A negative size is clamped to 0 before the cast, which would otherwise turn it into a huge
// unsigned count.
WeaponCategoriesData::WeaponCategoriesData(int32_t size)
    : Weapon(std::in_place, static_cast<size_t>(std::max<int32_t>(size, 0))) {}

CharacterData::CharacterData(int32_t currentcharacter) : CurrentCharacter(currentcharacter) {}

PlayerData::PlayerData(int32_t Coins) : PlayerCoins(Coins) {}

GameData::GameData() : m_PlayerData(PlayerData(0)), m_CharacterData(CharacterData(0)), m_WeaponData(WeaponData()) {
  auto& categories = m_WeaponData->m_Weapons.emplace(static_cast<size_t>(kWeaponCategories));
  for (auto& category : categories) {
    // Weapon exists after this with five empty slots, so the loop may dereference it.
    category.emplace(kWeaponsPerCategory);
    for (int32_t i = 0; i < kWeaponsPerCategory; ++i) {
      (*category->Weapon)[static_cast<size_t>(i)].emplace(i == 0);
    }
  }
  auto& episodes = m_EpisodeData.emplace();
  auto& episode = episodes.emplace_back(std::in_place, kLevelsInFirstEpisode, true);
  // Indices start at 0 but names at 1: i = 0 gives an unlocked "Level1", i = 9 a locked "Level10".
  for (int32_t i = 0; i < kLevelsInFirstEpisode; ++i) {
    (*episode->m_LevelData)[static_cast<size_t>(i)].emplace("Level" + std::to_string(i + 1), i == 0);
  }
}

// The tag selects the private constructor that keeps the in-class initialisers, since GameData()
// would fill in the defaults.
GameData GameData::Blank() { return GameData(BlankTag{}); }
