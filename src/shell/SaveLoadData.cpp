// Reading and writing the save file through the crash-safe helpers of the persistent-data folder.
#include "shell/SaveLoadData.h"

#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"
#include "platform/files/TerminalText.h"
#include "shell/GameDataNrbf.h"

using engine::Log;
using engine::PersistentData;
using engine::TerminalText;

// Turns one GameData record into the save file and back, leaving disk access to PersistentData and
// the byte format to GameDataNrbf. Loading the save and loading its backup meet in LoadFrom, which
// maps each read or decode outcome to a status and logs nothing, so its callers decide what to
// report. An empty path means that there is no data folder; SaveData and LoadBackup test for it
// before they go further.
std::string SaveLoadData::SavePath() {
  const std::string& folder = PersistentData::Path();
  return folder.empty() ? std::string() : folder + "/" + fileName;
}

bool SaveLoadData::FileCheck() { return PersistentData::Exists(SavePath()); }

bool SaveLoadData::SaveData(const GameData& data) {
  const std::string path = SavePath();
  std::string why;
  // Without a usable folder no write is tried, and the folder's own problem becomes the logged
  // reason.
  if (path.empty() || !PersistentData::Writable()) {
    why = PersistentData::Problem();
  } else {
    // The file being replaced becomes the ".bak" only when it still holds a whole record.
    auto holdsARecord = [](std::string_view old) {
      GameData ignored = GameData::Blank();
      std::string problem;
      // A damaged save or one of another type fails this test, so it cannot push out a good
      // backup.
      return GameDataNrbf::Decode(old, ignored, problem) == GameDataNrbf::DecodeResult::Ok;
    };
    if (PersistentData::WriteFileAtomically(path, GameDataNrbf::Encode(data), &why, holdsARecord)) return true;
  }
  Log::Error("Could not write the save file " + (path.empty() ? std::string(fileName) : path) + ": " + why);
  return false;
}

std::unique_ptr<GameData> SaveLoadData::LoadData() { return LoadDataReporting().data; }

SaveLoadData::LoadResult SaveLoadData::LoadDataReporting() {
  if (!FileCheck()) {
    Log::Error("No File Found");
    return {};
  }
  LoadResult result = LoadFrom(SavePath());
  // NotGameData passes without a warning, and so does NoFile, which can still occur here when the
  // file vanishes between the check and the read.
  if (result.status == LoadResult::Status::Damaged || result.status == LoadResult::Status::Unreadable) {
    Log::Warning("Save file " + SavePath() + " rejected: " + result.problem);
  }
  return result;
}

SaveLoadData::LoadResult SaveLoadData::LoadBackup() {
  const std::string path = SavePath();
  if (path.empty()) return {};
  return LoadFrom(PersistentData::BackupPath(path));
}

SaveLoadData::LoadResult SaveLoadData::LoadFrom(const std::string& path) {
  LoadResult result;
  std::string bytes;
  // The decoder's own size limit bounds the read, so an oversized file is turned down before any
  // decoding.
  const size_t maxBytes = GameDataNrbf::Limits().maxBytes;
  const PersistentData::ReadResult read = PersistentData::Read(path, bytes, maxBytes);
  using ReadStatus = PersistentData::ReadStatus;
  switch (read.status) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
      result.status = LoadResult::Status::NoFile;
      return result;
    case ReadStatus::Failed:
      result.status = LoadResult::Status::Unreadable;
      result.problem = "file cannot be read (" + read.error + ")";
      return result;
    case ReadStatus::TooLarge:
      result.status = LoadResult::Status::Damaged;
      result.problem = "file is larger than the limit (" + read.error + ")";
      return result;
    case ReadStatus::NotRegular:
      result.status = LoadResult::Status::Damaged;
      result.problem = "not a regular file";
      return result;
  }
  // Decoding fills a separate record that is moved into the result on Ok alone, so a half-filled
  // one does not reach the caller.
  auto data = std::make_unique<GameData>(GameData::Blank());
  switch (GameDataNrbf::Decode(bytes, *data, result.problem)) {
    case GameDataNrbf::DecodeResult::Ok:
      result.status = LoadResult::Status::Loaded;
      result.data = std::move(data);
      break;
    case GameDataNrbf::DecodeResult::NotGameData:
      result.status = LoadResult::Status::NotGameData;
      break;
    case GameDataNrbf::DecodeResult::Rejected:
      result.status = LoadResult::Status::Damaged;
      break;
  }
  // LoadDataReporting writes this text to the log, hence the escaping. Read failures have returned
  // above, so what passes here comes from the decoder.
  result.problem = TerminalText::Escape(result.problem);
  return result;
}
