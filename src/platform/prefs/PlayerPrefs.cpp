// The preference store's in-memory copy and its write-through to disk. The whole file is rewritten
// atomically on each change: it holds a dozen keys, so that is cheaper than any journal.
#include "platform/prefs/PlayerPrefs.h"

#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"
#include "platform/prefs/PrefsFile.h"

#include <cerrno>
#include <mutex>
#include <sys/stat.h>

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
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string FileIn(const std::string& folder) {
  std::string path = folder;
  path += '/';
  path += PlayerPrefs::kFileName;
  return path;
}

void LoadLocked(Store& store, const std::string& folder) {
  store.values.clear();
  store.folder = folder;
  store.loaded = true;
  store.diskBehind = false;
  store.reportedWriteFailure = false;

  const std::string path = FileIn(folder);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    return;  // first run: an empty store
  }

  std::string bytes;
  std::string problem;
  if (!PersistentData::ReadFile(path, bytes, kMaxFileSize)) {
    problem = "unreadable or larger than " + std::to_string(kMaxFileSize) + " bytes";
  } else if (PrefsFile::Decode(bytes, store.values, problem)) {
    return;
  }
  // Keep the damaged file for whoever wants to look at it; the next write starts a fresh one.
  const std::string aside = PersistentData::MoveAside(path);
  std::string message = "PlayerPrefs: " + path + " is damaged (" + problem + "); ";
  message += aside.empty() ? "could not move it aside, it will be replaced on the next write"
                           : "moved it to " + aside;
  message += "; starting with an empty store";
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
  if (PersistentData::WriteFileAtomically(path, PrefsFile::Encode(store.values))) {
    store.diskBehind = false;
    store.reportedWriteFailure = false;
    return;
  }
  store.diskBehind = true;
  // The game may set keys every few frames; one line per run of failures is enough.
  if (!store.reportedWriteFailure) {
    store.reportedWriteFailure = true;
    Log::Error("PlayerPrefs: could not write " + path + "; keeping \"" + key +
               "\" in memory only until a write succeeds");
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
