// DataManager: load or create the save at start, keep it written through.
#include "shell/DataManager.h"

#include "platform/core/ClassInstance.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/files/PersistentData.h"
#include "shell/SaveLoadData.h"

using namespace engine;

// Holds the game's save record in memory and controls when its file may be written. Initialized
// keeps the first instance alive across scenes and fills Data from the save, the backup or the
// defaults; later changes are made in Data and written by Save. Once memoryOnly_ is set, Save and
// Load leave the file alone for the rest of the run. Load replaces the whole record, so pointers
// from Episode or LevelOf must not be used after SaveAndLoad.
DataManager* DataManager::Instance() { return FindClassInstance(_Instance); }

void DataManager::Initialized() {
  // A second manager removes its whole object and returns before it touches the record or the
  // file.
  if (DataManager* living = _Instance.Get(); living && living != this) {
    World::Current().Destroy(&GetGameObject());
    return;
  }
  _Instance = Ref<DataManager>(this);
  World::Current().DontDestroyOnLoad(GetGameObject());
  memoryOnly_ = !PersistentData::Writable();
  if (memoryOnly_) {
    Log::Error("Save file: " + PersistentData::Problem() + "; this run keeps its progress in memory only");
  }
  if (SaveLoadData::FileCheck()) {
    SaveLoadData::LoadResult result = SaveLoadData::LoadDataReporting();
    using Status = SaveLoadData::LoadResult::Status;
    if (result.status == Status::Loaded) {
      Data = std::move(result.data);
      Log::Debug("Load From file");
      return;
    }
    if (result.status == Status::Unreadable) {
      // Not damage: the file may be fine once it can be read again, so it is never replaced.
      memoryOnly_ = true;
      // No rewrite: the unreadable file must stay as it is.
      UseBackupOrDefault(result.problem + "; left as it is, and this run keeps its progress in memory only", false);
      return;
    }
    // A save that cannot be used is kept for inspection, never deleted.
    std::string why = result.problem.empty() ? std::string("not a GameData") : result.problem;
    if (!memoryOnly_) {
      // Moved before UseBackupOrDefault writes a new save, which would otherwise take the place of
      // the damaged one.
      const std::string aside = PersistentData::MoveAside(SaveLoadData::SavePath());
      why += "; moved to " + (aside.empty() ? std::string("nowhere (rename failed)") : aside);
    }
    UseBackupOrDefault(why, true);
    return;
  }
  Data = std::make_unique<GameData>();
  if (!memoryOnly_) SaveLoadData::SaveData(*Data);
  Log::Debug("Default");
}

void DataManager::UseBackupOrDefault(const std::string& why, bool rewrite) {
  SaveLoadData::LoadResult backup = SaveLoadData::LoadBackup();
  const bool fromBackup = backup.status == SaveLoadData::LoadResult::Status::Loaded;
  Data = fromBackup ? std::move(backup.data) : std::make_unique<GameData>();
  Log::Error("Save file could not be used (" + why + "); " +
             (fromBackup ? "going on from the last good copy" : "starting from the default record"));
  // When the run is memory-only the chosen record is used but not written.
  if (rewrite && !memoryOnly_) SaveLoadData::SaveData(*Data);
  if (!fromBackup) Log::Debug("Default");
}

void DataManager::SetCoins(int coins, Text* text) {
  if (!Data) return;
  if (!Data->m_PlayerData) Data->m_PlayerData = PlayerData();
  // The argument is an amount to add, and a negative one subtracts: 50 coins and -20 give 30. The
  // 64-bit sum cannot overflow, but narrowing it back wraps, so 2147483647 plus 1 becomes
  // -2147483648.
  Data->m_PlayerData->PlayerCoins =
      static_cast<int32_t>(static_cast<int64_t>(Data->m_PlayerData->PlayerCoins) + coins);
  if (text) text->SetText("X" + std::to_string(Data->m_PlayerData->PlayerCoins));
  SaveAndLoad();
}

int DataManager::GetCoins() const { return Data && Data->m_PlayerData ? Data->m_PlayerData->PlayerCoins : 0; }

void DataManager::Save() {
  if (Data && !memoryOnly_) SaveLoadData::SaveData(*Data);
}

void DataManager::Load() {
  // In a memory-only run Data is the sole copy of the progress, so it is not replaced.
  if (!memoryOnly_) Data = SaveLoadData::LoadData();
}

void DataManager::SaveAndLoad() {
  // Saving comes first; loading first would discard the changes just made in Data.
  Save();
  Load();
}

EpisodeData* DataManager::Episode(int index) const {
  if (!Data || !Data->m_EpisodeData || index < 0 || index >= static_cast<int>(Data->m_EpisodeData->size())) {
    return nullptr;
  }
  auto& slot = (*Data->m_EpisodeData)[static_cast<size_t>(index)];
  // Points into Data, and is null for an unset slot as well as for a bad index.
  return slot ? &*slot : nullptr;
}

namespace {
LevelData* LevelOf(EpisodeData* e, int index) {
  if (!e || !e->m_LevelData || index < 0 || index >= static_cast<int>(e->m_LevelData->size())) return nullptr;
  auto& slot = (*e->m_LevelData)[static_cast<size_t>(index)];
  return slot ? &*slot : nullptr;
}
}  // namespace

bool DataManager::LevelIsUnlock(int Episodeindex, int Levelindex) const {
  const LevelData* l = LevelOf(Episode(Episodeindex), Levelindex);
  return l && l->Unlock;
}

std::string DataManager::CurrentLevelScene() const {
  if (!Data) return {};
  const LevelData* l = LevelOf(Episode(Data->CurrentEpisode), Data->CurrentLevel);
  return l && l->LevelSceneName ? *l->LevelSceneName : std::string();
}

void DataManager::UnlockNextLevel() {
  if (!Data) return;
  // Past the episode's last level nothing happens: with five levels and CurrentLevel 4, index 5 is
  // not found. Unlike the bulk unlocks this changes memory only, so the caller has to save.
  if (LevelData* next = LevelOf(Episode(Data->CurrentEpisode), Data->CurrentLevel + 1)) next->Unlock = true;
}

void DataManager::UnlockAllLevels(int episode) {
  EpisodeData* e = Episode(episode);
  if (!e) return;
  if (e->m_LevelData) {
    for (auto& slot : *e->m_LevelData) {
      if (slot) slot->Unlock = true;
    }
  }
  // Reloading replaces Data, so e is no longer valid after this call.
  SaveAndLoad();
}

void DataManager::UnlockAllWeapons() {
  if (!Data || !Data->m_WeaponData) return;
  if (Data->m_WeaponData->m_Weapons) {
    for (auto& category : *Data->m_WeaponData->m_Weapons) {
      // Unset categories and weapons are skipped, not created.
      if (!category || !category->Weapon) continue;
      for (auto& w : *category->Weapon) {
        if (w) w->unlock = true;
      }
    }
  }
  SaveAndLoad();
}

void DataManager::Reflect(TypeBuilder<DataManager>& t) {
  t.Operation("Save", &DataManager::Save)
      .Operation("Load", &DataManager::Load)
      .Operation("SaveAndLoad", &DataManager::SaveAndLoad)
      .Operation("UnlockNextLevel", &DataManager::UnlockNextLevel)
      .Operation("UnlockAllLevels", &DataManager::UnlockAllLevels)
      .Operation("UnlockAllWeapons", &DataManager::UnlockAllWeapons);
}

BC_REGISTER(DataManager)
