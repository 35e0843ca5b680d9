// The save file "Tamsel.Data" in the persistent-data folder: existence check, save and load of the
// one GameData record it holds.
#pragma once

#include "shell/GameData.h"

#include <memory>
#include <string>

class SaveLoadData {
 public:
  static constexpr const char* fileName = "Tamsel.Data";

  // The persistent-data folder, then "/Tamsel.Data"; empty when there is no data folder.
  static std::string SavePath();

  // True when anything (a file, or something that is not one) sits at the save path.
  static bool FileCheck();

  // Writes `data` as the whole file. The new file is written beside the old one and renamed over
  // it, so a crash mid-save leaves the previous save intact; the replaced file, when it held a whole
  // record, stays as "Tamsel.Data.bak". False (with an error logged) when the file could not be
  // written, or when another instance holds the data folder.
  static bool SaveData(const GameData& data);

  // The record in the file. Null with "No File Found" on the error log when there is no file; null
  // without a message when the file's root object is not a GameData; null with a warning naming
  // the reason when the file is damaged or does not fit the record.
  static std::unique_ptr<GameData> LoadData();

  // For the data manager, which needs to know why a present file was not used (to move it aside
  // and start again from the default record). Logs exactly as LoadData does.
  struct LoadResult {
    // Unreadable: the file is there but reading it failed (permission, I/O error); it is not
    // damaged and must be left alone.
    enum class Status { Loaded, NoFile, NotGameData, Damaged, Unreadable };
    Status status = Status::NoFile;
    std::unique_ptr<GameData> data;  // set when Loaded
    std::string problem;             // the reason, when NotGameData or Damaged
  };
  static LoadResult LoadDataReporting();

  // The last good copy, "Tamsel.Data.bak", for when the save itself cannot be used. Logs nothing.
  static LoadResult LoadBackup();

 private:
  static LoadResult LoadFrom(const std::string& path);
};
