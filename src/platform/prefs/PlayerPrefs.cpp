// The preference store's in-memory copy and its write-through to disk. The whole file is rewritten
// atomically on each change: it holds a dozen keys, so that is cheaper than any journal.
#include "platform/prefs/PlayerPrefs.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/files/PersistentData.h"
#include "platform/files/TerminalText.h"
#include "platform/prefs/PrefsFile.h"

#include <mutex>

namespace engine {
namespace {

// Far above anything the game stores; a file this large is not ours.
constexpr size_t kMaxFileSize = 16u << 20;

struct Store {
  std::mutex mutex;
  PrefsFile::Values values;
  std::string folder;  // the data folder `values` came from
  bool loaded = false;
  // Memory is ahead of the file after a failed write, so an "unchanged" value must still be written.
  bool diskBehind = false;
  bool reportedWriteFailure = false;
  // The file is there but could not be read (permission, I/O error): it is not ours to replace,
  // so this run keeps every change in memory.
  bool memoryOnly = false;
};

// One store per world, read from the data folder on first use: a new world (a restart) reads the
// file again rather than trusting what an earlier world kept in memory.
Store& TheStore() { return Services::Current().Get<Store>(); }

std::string FileIn(const std::string& folder) {
  if (folder.empty()) return {};
  std::string path = folder;
  path += '/';
  path += PlayerPrefs::kFileName;
  return path;
}

bool Decodes(std::string_view bytes) {
  PrefsFile::Values ignored;
  std::string problem;
  return PrefsFile::Decode(bytes, ignored, problem);
}

// The last good copy, when the file itself cannot be used. False when there is none worth using.
bool LoadBackup(Store& store, const std::string& path, std::string& note) {
  std::string bytes;
  std::string problem;
  const std::string backup = PersistentData::BackupPath(path);
  if (!PersistentData::Read(backup, bytes, kMaxFileSize).ok()) return false;
  if (!PrefsFile::Decode(bytes, store.values, problem)) return false;
  note = "using the last good copy " + backup;
  return true;
}

void LoadLocked(Store& store, const std::string& folder) {
  store.values.clear();
  store.folder = folder;
  store.loaded = true;
  store.diskBehind = false;
  store.reportedWriteFailure = false;
  store.memoryOnly = false;

  const std::string path = FileIn(folder);
  std::string bytes;
  std::string problem;
  const PersistentData::ReadResult read = PersistentData::Read(path, bytes, kMaxFileSize);
  if (read.status == PersistentData::ReadStatus::Missing) return;  // first run: an empty store
  std::string fallback;
  if (read.status == PersistentData::ReadStatus::Failed) {
    // Not damage: the file may be perfectly good. Leave it exactly as it is.
    store.memoryOnly = true;
    if (!LoadBackup(store, path, fallback)) fallback = "starting with an empty store";
    Log::Error("PlayerPrefs: cannot read " + path + " (" + read.error + "); " + fallback +
               " and keeping changes in memory only, without touching the file");
    return;
  }
  if (read.ok()) {
    if (PrefsFile::Decode(bytes, store.values, problem)) return;
  } else {
    problem = read.error;
  }
  // Damaged or not a file at all: keep it for whoever wants to look at it (never delete it), and
  // go on from the last good copy, else from empty. A second instance leaves the folder alone.
  std::string message = "PlayerPrefs: " + path + " is damaged (" + TerminalText::Escape(problem) + "); ";
  if (PersistentData::Writable()) {
    const std::string aside = PersistentData::MoveAside(path);
    message += aside.empty() ? "could not move it aside" : "moved it to " + aside;
  } else {
    message += "left in place (" + PersistentData::Problem() + ")";
  }
  message += "; ";
  message += LoadBackup(store, path, fallback) ? fallback : "starting with an empty store";
  Log::Error(message);
}

// Every operation starts here, so pointing the data folder elsewhere takes effect at once.
Store& CurrentStore(std::unique_lock<std::mutex>& lock) {
  Store& store = TheStore();
  lock = std::unique_lock(store.mutex);
  const std::string& folder = PersistentData::Path();
  if (!store.loaded || store.folder != folder) {
    LoadLocked(store, folder);
  }
  return store;
}

}  // namespace

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  std::unique_lock<std::mutex> lock;
  Store& store = CurrentStore(lock);
  auto it = store.values.find(key);
  return it == store.values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
  std::unique_lock<std::mutex> lock;
  Store& store = CurrentStore(lock);
  auto [it, inserted] = store.values.try_emplace(key, value);
  if (!inserted && it->second == value && !store.diskBehind) {
    return;
  }
  it->second = value;

  const std::string path = FileIn(store.folder);
  std::string why;
  if (store.memoryOnly) {
    why = "its file could not be read";
  } else if (path.empty() || !PersistentData::Writable()) {
    why = PersistentData::Problem();
  } else if (PersistentData::WriteFileAtomically(path, PrefsFile::Encode(store.values), &why, Decodes)) {
    store.diskBehind = false;
    store.reportedWriteFailure = false;
    return;
  }
  store.diskBehind = true;
  // The game may set keys every few frames; one line per run of failures is enough.
  if (!store.reportedWriteFailure) {
    store.reportedWriteFailure = true;
    Log::Error("PlayerPrefs: could not write " + (path.empty() ? std::string("the store") : path) + " (" + why +
               "); keeping \"" + TerminalText::Escape(key) + "\" in memory only until a write succeeds");
  }
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::unique_lock<std::mutex> lock;
  Store& store = CurrentStore(lock);
  return store.values.find(key) != store.values.end();
}

void PlayerPrefs::Reload() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  LoadLocked(store, PersistentData::Path());
}

std::string PlayerPrefs::FilePath() { return FileIn(PersistentData::Path()); }

}  // namespace engine
