// The game's persistent-data folder: saves, the preference store and downloaded files live here.
// Also the file primitives every stored file goes through: a crash-safe write that never follows a
// planted link, a read that refuses anything but a regular file, and moving damaged files aside.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class PersistentData {
 public:
  // Lock file inside the folder; held by the one instance that may write there.
  static constexpr std::string_view kLockFileName = "burgercorner.lock";

  // The folder, created on first use: `--data-dir` if given, else $XDG_DATA_HOME/burgercorner when
  // that is an absolute path, else $HOME/.local/share/burgercorner. Empty when none of these
  // exists (Problem() says why). Resolving the folder also takes its lock (Writable()). Stays
  // valid for the run unless SetPath changes it.
  static const std::string& Path();

  // Why Path() is empty, or why Writable() is false; empty when all is well.
  static std::string Problem();

  // True when this process holds the data folder's lock and so may write its files. A second
  // instance on the same folder reads the files but keeps its changes in memory only.
  static bool Writable();

  // Overrides the folder (the `--data-dir` flag, and every test fixture with a temporary one).
  // Releases the lock on the previous folder.
  static void SetPath(const std::string& path);

  // Decides whether the file about to be replaced is good enough to become "<path>.bak".
  using BackupCheck = std::function<bool(std::string_view oldBytes)>;

  // Writes `bytes` to `path` so that a crash at any instant leaves either the old file or the new
  // one: the bytes go to a new file with a unique name beside it (created exclusively, so a link
  // planted there is never followed), are flushed, renamed over `path`, and the folder is flushed.
  // Refuses when something other than a regular file sits at `path`. When `keepBackup` is given
  // and approves the file being replaced, that file is kept as "<path>.bak". False with a reason.
  static bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                                  const BackupCheck& keepBackup = {});

  enum class ReadStatus {
    Ok,
    Missing,     // nothing at the path
    NotRegular,  // a folder, FIFO, socket, device or symlink: unusable, never opened for reading
    TooLarge,    // larger than the caller's limit
    Failed,      // there but unreadable (permission, I/O error): not damage, leave it alone
  };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string error;  // a short reason for everything but Ok
    bool ok() const { return status == ReadStatus::Ok; }
  };

  // Reads a whole regular file without ever blocking (a FIFO at the path is refused, not opened).
  static ReadResult Read(const std::string& path, std::string& bytes, size_t maxBytes = 64u << 20);

  // Read() for callers that only care whether it worked.
  static bool ReadFile(const std::string& path, std::string& bytes, size_t maxBytes = 64u << 20);

  // True when anything (even a dangling link) sits at `path`.
  static bool Exists(const std::string& path);

  // The last good copy kept beside `path`.
  static std::string BackupPath(const std::string& path) { return path + ".bak"; }

  // Moves a damaged file aside to "<path>.bad-<n>" (or a time-stamped name once 1 to 999 are
  // taken) without ever replacing an existing file, and returns the new name; empty when the
  // rename failed.
  static std::string MoveAside(const std::string& path);
};

}  // namespace engine
