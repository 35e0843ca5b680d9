// Used only by the save codec: the record classes as the formatter describes them, shared by the
// graph mapping (GameDataNrbf.cpp) and the direct path (GameDataDirect.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/nrbf/Graph.h"
#include "shell/GameDataNrbf.h"

namespace gamedata_detail {

using engine::nrbf::ClassType;
using engine::nrbf::PrimitiveType;
using engine::nrbf::TypeInfo;

// The record classes as the formatter describes them, built once and shared by every file written.
struct Classes {
  // The class descriptions are const, so one set can back both the graph mapping and the direct
  // path without either changing what the other sees.
  std::shared_ptr<const ClassType> gameData, playerData, characterData, weaponData, weaponCategoriesData,
      weaponSelectionData, episodeData, levelData;
  // Element types of the four arrays.
  std::shared_ptr<const TypeInfo> episodes, weaponCategories, weaponSelections, levels;

  // The static is built on the first call, and the language guarantees that happens once even if
  // several threads arrive together.
  static const Classes& Get() {
    static const Classes classes;
    return classes;
  }

 private:
  // The order of members in each list is the order of their values in the stream. The direct codec
  // builds its descriptions from these lists but writes and reads the values in hand-written
  // order, so a change here needs the same change in Write and Read.
  Classes() {
    const std::string library(GameDataNrbf::kLibraryName);
    auto cls = [&](std::string name, std::vector<engine::nrbf::Member> members) {
      return std::make_shared<const ClassType>(ClassType{std::move(name), library, std::move(members), true});
    };
    // Array members use the same form as single records, with "[]" after the element's name.
    auto type = [&](const char* name) { return TypeInfo::Class(name, library); };
    const TypeInfo int32 = TypeInfo::Primitive(PrimitiveType::Int32);
    const TypeInfo boolean = TypeInfo::Primitive(PrimitiveType::Boolean);
    gameData = cls("GameData", {{"m_PlayerData", type("PlayerData")},
                                {"m_CharacterData", type("CharacterData")},
                                {"m_WeaponData", type("WeaponData")},
                                {"CurrentEpisode", int32},
                                {"CurrentLevel", int32},
                                {"m_EpisodeData", type("EpisodeData[]")}});
    playerData = cls("PlayerData", {{"PlayerCoins", int32}});
    characterData = cls("CharacterData", {{"CurrentCharacter", int32}});
    weaponData = cls("WeaponData", {{"CurrentLightWeapon", int32},
                                    {"CurrentHeavyWeapon", int32},
                                    {"CurrentRangedWeapon", int32},
                                    {"m_Weapons", type("WeaponCategoriesData[]")}});
    weaponCategoriesData = cls("WeaponCategoriesData", {{"Weapon", type("WeaponSelectionData[]")}});
    weaponSelectionData = cls("WeaponSelectionData", {{"Name", TypeInfo::String()}, {"unlock", boolean}});
    episodeData =
        cls("EpisodeData",
            {{"EpisodeTotalLevel", int32}, {"Unlock", boolean}, {"m_LevelData", type("LevelData[]")}});
    levelData = cls("LevelData", {{"LevelSceneName", TypeInfo::String()}, {"Unlock", boolean}});
    // An element type describes one slot, so it drops the brackets: the member m_EpisodeData is
    // typed "EpisodeData[]", its array's elements "EpisodeData".
    auto element = [&](const char* name) { return std::make_shared<const TypeInfo>(type(name)); };
    episodes = element("EpisodeData");
    weaponCategories = element("WeaponCategoriesData");
    weaponSelections = element("WeaponSelectionData");
    levels = element("LevelData");
  }
};

}  // namespace gamedata_detail
