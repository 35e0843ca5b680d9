// The save file "Tamsel.Data" in the persistent-data folder: existence check, save and load of the
// one GameData record it holds.
#pragma once

#include "shell/GameData.h"

#include <memory>
#include <string>

class SaveLoadData {
 public:
  static constexpr const char* fileName = "Tamsel.Data";

  // The persistent-data folder, then "/Tamsel.Data".
  static std::string SavePath();

  // True when a file exists at the save path.
  static bool FileCheck();

  // Writes `data` as the whole file. The new file is written beside the old one and renamed over
  // it, so a crash mid-save leaves the previous save intact. False (with an error logged) when the
  // file could not be written.
  static bool SaveData(const GameData& data);

  // The record in the file. Null with "No File Found" on the error log when there is no file; null
  // without a message when the file's root object is not a GameData; null with a warning naming
  // the reason when the file is damaged or does not fit the record.
  static std::unique_ptr<GameData> LoadData();

  // For the data manager, which needs to know why a present file was not used (to move it aside
  // and start again from the default record). Logs exactly as LoadData does.
  struct LoadResult {
    enum class Status { Loaded, NoFile, NotGameData, Damaged };
    Status status = Status::NoFile;
    std::unique_ptr<GameData> data;  // set when Loaded
    std::string problem;             // the reason, when NotGameData or Damaged
  };
  static LoadResult LoadDataReporting();
};
