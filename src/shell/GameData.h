// The save record: the player's coins, current character, weapon unlocks, episodes and levels,
// written to "Tamsel.Data" by SaveLoadData and held in memory by the data manager. Every class is a
// plain record whose fields keep their declared order, which is also their order in the file.
//
// The file can hold null wherever the record holds a reference, so the C++ form can too: a nested
// record is an std::optional, an array is an optional vector of optional slots (a fresh
// EpisodeData(n) has n empty slots), and a string may be absent. Readers must check before use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An array field: null, or a list whose slots may each be null.
template <typename T>
using RecordArray = std::optional<std::vector<std::optional<T>>>;

class LevelData {
 public:
  std::optional<std::string> LevelSceneName;
  bool Unlock = false;

  LevelData() = default;
  LevelData(std::string sceneName, bool isUnlock);
  bool operator==(const LevelData&) const = default;
};

class EpisodeData {
 public:
  int32_t EpisodeTotalLevel = 0;
  bool Unlock = false;
  RecordArray<LevelData> m_LevelData;  // EpisodeTotalLevel slots when built by the constructor

  EpisodeData() = default;
  // Allocates `TotalLevel` empty level slots (none for a negative count).
  EpisodeData(int32_t TotalLevel, bool isUnlock);
  bool operator==(const EpisodeData&) const = default;
};

class WeaponSelectionData {
 public:
  std::optional<std::string> Name = "Weapon";
  bool unlock = false;

  WeaponSelectionData() = default;
  explicit WeaponSelectionData(bool isunlock);
  bool operator==(const WeaponSelectionData&) const = default;
};

class WeaponCategoriesData {
 public:
  RecordArray<WeaponSelectionData> Weapon;

  WeaponCategoriesData() = default;
  // Allocates `size` empty weapon slots (none for a negative size).
  explicit WeaponCategoriesData(int32_t size);
  bool operator==(const WeaponCategoriesData&) const = default;
};

class WeaponData {
 public:
  int32_t CurrentLightWeapon = 0;
  int32_t CurrentHeavyWeapon = 0;
  int32_t CurrentRangedWeapon = 0;
  RecordArray<WeaponCategoriesData> m_Weapons;

  bool operator==(const WeaponData&) const = default;
};

class CharacterData {
 public:
  int32_t CurrentCharacter = 0;

  CharacterData() = default;
  explicit CharacterData(int32_t currentcharacter);
  bool operator==(const CharacterData&) const = default;
};

class PlayerData {
 public:
  int32_t PlayerCoins = 0;

  PlayerData() = default;
  explicit PlayerData(int32_t Coins);
  bool operator==(const PlayerData&) const = default;
};

class GameData {
 public:
  std::optional<PlayerData> m_PlayerData;
  std::optional<CharacterData> m_CharacterData;
  std::optional<WeaponData> m_WeaponData;
  int32_t CurrentEpisode = 0;  // index into m_EpisodeData
  int32_t CurrentLevel = 0;    // index into that episode's m_LevelData
  RecordArray<EpisodeData> m_EpisodeData;

  // The default record a new player starts with: no coins, character 0, two weapon categories of
  // five "Weapon" entries with the first unlocked, and one episode of ten levels "Level1" to
  // "Level10" with the first unlocked.
  GameData();

  // A record with every reference null and every number zero: what the file reader fills in.
  static GameData Blank();

  bool operator==(const GameData&) const = default;

 private:
  struct BlankTag {};
  explicit GameData(BlankTag) {}
};
