// Reading and writing the save file through the crash-safe helpers of the persistent-data folder.
#include "shell/SaveLoadData.h"

#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"
#include "shell/GameDataNrbf.h"

#include <filesystem>

using engine::Log;
using engine::PersistentData;

std::string SaveLoadData::SavePath() { return PersistentData::Path() + "/" + fileName; }

bool SaveLoadData::FileCheck() {
  std::error_code ec;
  return std::filesystem::exists(SavePath(), ec);
}

bool SaveLoadData::SaveData(const GameData& data) {
  if (!PersistentData::WriteFileAtomically(SavePath(), GameDataNrbf::Encode(data))) {
    Log::Error("Could not write the save file " + SavePath());
    return false;
  }
  return true;
}

std::unique_ptr<GameData> SaveLoadData::LoadData() { return LoadDataReporting().data; }

SaveLoadData::LoadResult SaveLoadData::LoadDataReporting() {
  LoadResult result;
  if (!FileCheck()) {
    Log::Error("No File Found");
    return result;
  }
  const std::string path = SavePath();
  std::string bytes;
  const size_t maxBytes = GameDataNrbf::Limits().maxBytes;
  if (!PersistentData::ReadFile(path, bytes, maxBytes)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    result.problem = !ec && size > maxBytes
                         ? "file of " + std::to_string(size) + " bytes is larger than the limit"
                         : "file cannot be read";
    result.status = LoadResult::Status::Damaged;
  } else {
    auto data = std::make_unique<GameData>(GameData::Blank());
    switch (GameDataNrbf::Decode(bytes, *data, result.problem)) {
      case GameDataNrbf::DecodeResult::Ok:
        result.status = LoadResult::Status::Loaded;
        result.data = std::move(data);
        return result;
      case GameDataNrbf::DecodeResult::NotGameData:
        result.status = LoadResult::Status::NotGameData;
        return result;
      case GameDataNrbf::DecodeResult::Rejected:
        result.status = LoadResult::Status::Damaged;
        break;
    }
  }
  Log::Warning("Save file " + path + " rejected: " + result.problem);
  return result;
}
