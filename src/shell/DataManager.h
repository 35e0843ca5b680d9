// The one data manager of a run: holds the save record in memory and writes it through
// SaveLoadData. It survives scene loads; its operations are reached through scene events.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"
#include "shell/GameData.h"

class DataManager : public engine::Behaviour {
  ENGINE_TYPE(DataManager, engine::Behaviour)

 public:
  // The manager; searched for in the loaded scenes when empty.
  static DataManager* Instance();

  // The record in memory; replaced by a fresh object on every load (null after a failed Load).
  std::unique_ptr<GameData> Data;

  void Awake() override { Initialized(); }
  void Initialized();

  // Adds `coins` (may be negative); with a label, shows "X" and the new total; then saves and reloads.
  void SetCoins(int coins, engine::Text* text);
  int GetCoins() const;
  void Save();
  void Load();
  void SaveAndLoad();
  // True when this run may not write the save (another instance holds the data folder, or the
  // file is there but unreadable): Save, Load and SaveAndLoad then keep `Data` in memory only.
  bool MemoryOnly() const { return memoryOnly_; }
  bool LevelIsUnlock(int Episodeindex, int Levelindex) const;
  std::string CurrentLevelScene() const;
  // In memory only: a later Save writes it.
  void UnlockNextLevel();
  void UnlockAllLevels(int episode);
  void UnlockAllWeapons();

  static void Reflect(engine::TypeBuilder<DataManager>& t);

 private:
  EpisodeData* Episode(int index) const;
  // A copy to play on when the save cannot be used: the last good one, else the default record.
  void UseBackupOrDefault(const std::string& why, bool rewrite);
  bool memoryOnly_ = false;
  static inline engine::Ref<DataManager> _Instance;
};
