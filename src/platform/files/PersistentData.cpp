// Folder lookup, its lock, and the file primitives shared by the save file and the preference store.
#include "platform/files/PersistentData.h"

#include "platform/files/FolderLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>

namespace engine {
namespace {

// Temporary files are "<name>.tmp-" and this many hex digits.
constexpr size_t kTempSuffixDigits = 8;
constexpr std::string_view kTempMarker = ".tmp-";

struct FolderState {
  std::recursive_mutex mutex;
  std::string override;
  std::string resolved;
  bool resolvedOnce = false;
  std::string problem;
  FolderLock lock;
};

FolderState& State() {
  static FolderState state;
  return state;
}

bool Absolute(const char* path) { return path && path[0] == '/'; }

// The XDG base-directory rules: a relative XDG_DATA_HOME is ignored, and HOME must be absolute.
std::string DefaultPath(std::string& problem) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); Absolute(xdg)) return std::string(xdg) + "/burgercorner";
  if (const char* home = std::getenv("HOME"); Absolute(home)) return std::string(home) + "/.local/share/burgercorner";
  problem = "no data folder: HOME is not set to an absolute path (and XDG_DATA_HOME is not one either); "
            "pass --data-dir DIR";
  return {};
}

std::string Reason(int error) { return std::strerror(error); }

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

std::string TempName(const std::string& path) {
  // Seeded per process from the system's entropy; a forked child may repeat its parent's names,
  // which the exclusive create turns into one more try.
  static std::mt19937_64 random{std::random_device{}()};
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  char digits[kTempSuffixDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random() & 0xFFFFFFFFu));
  return path + std::string(kTempMarker) + digits;
}

// A new, empty file under a unique name beside `path`. O_EXCL makes the create fail on anything
// already there, a link included, so no planted link is ever followed.
int CreateTemp(const std::string& path, std::string& temp, std::string& error) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    temp = TempName(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = "cannot create " + temp + ": " + Reason(errno);
      return -1;
    }
  }
  error = "cannot find a free temporary name beside " + path;
  return -1;
}

void SyncFolder(const std::string& path) {
  const int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Keeps the file at `path` (a regular file the caller approved) as its ".bak": a hard link made
// under a temporary name and renamed over the old backup, so the backup also changes atomically.
void KeepBackup(const std::string& path) {
  const std::string backup = PersistentData::BackupPath(path);
  std::string temp;
  for (int attempt = 0; attempt < 64; ++attempt) {
    temp = TempName(backup);
    if (::link(path.c_str(), temp.c_str()) == 0) {
      if (std::rename(temp.c_str(), backup.c_str()) != 0) ::unlink(temp.c_str());
      return;
    }
    if (errno != EEXIST) break;
  }
  // No hard links here (some removable file systems): copy the bytes instead.
  std::string bytes;
  if (PersistentData::Read(path, bytes).ok()) {
    std::string ignored;
    const int fd = CreateTemp(backup, temp, ignored);
    if (fd < 0) return;
    const bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if ((::close(fd) == 0) && ok && std::rename(temp.c_str(), backup.c_str()) == 0) return;
    ::unlink(temp.c_str());
  }
}

bool IsTempName(const std::string& name) {
  const size_t at = name.rfind(kTempMarker);
  if (at == std::string::npos || at == 0 || name.size() != at + kTempMarker.size() + kTempSuffixDigits) return false;
  for (size_t i = at + kTempMarker.size(); i < name.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// Half-written files left by a writer that was killed. Only the lock holder runs this, so no
// other writer can be in the middle of filling one of them.
void RemoveStaleTemps(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTempName(name)) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

void ResolveLocked(FolderState& s) {
  if (s.resolvedOnce) return;
  s.resolvedOnce = true;
  s.problem.clear();
  s.resolved = s.override.empty() ? DefaultPath(s.problem) : s.override;
  if (s.resolved.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(s.resolved, ec);
  if (ec) {
    s.problem = "cannot create the data folder " + s.resolved + ": " + ec.message();
    return;
  }
  if (s.lock.Acquire(s.resolved, std::string(PersistentData::kLockFileName), s.problem)) {
    RemoveStaleTemps(s.resolved);
  }
}

}  // namespace

const std::string& PersistentData::Path() {
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  ResolveLocked(s);
  return s.resolved;
}

std::string PersistentData::Problem() {
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  ResolveLocked(s);
  return s.problem;
}

bool PersistentData::Writable() {
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  ResolveLocked(s);
  return s.lock.Held();
}

void PersistentData::SetPath(const std::string& path) {
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  s.lock.Release();
  s.override = path;
  s.resolved.clear();
  s.problem.clear();
  s.resolvedOnce = false;
}

bool PersistentData::Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool PersistentData::WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                                         const BackupCheck& keepBackup) {
  std::string why;
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  if (path.empty()) return fail("no path to write to");
  struct stat target {};
  const bool targetExists = ::lstat(path.c_str(), &target) == 0;
  if (targetExists && !S_ISREG(target.st_mode)) return fail(path + " is not a regular file; leaving it alone");

  std::string temp;
  const int fd = CreateTemp(path, temp, why);
  if (fd < 0) return fail(why);
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  if (!ok) why = "cannot write " + temp + ": " + Reason(errno);
  ok = (::close(fd) == 0) && ok;
  if (ok && targetExists && keepBackup) {
    std::string old;
    if (Read(path, old).ok() && keepBackup(old)) KeepBackup(path);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = "cannot rename " + temp + " to " + path + ": " + Reason(errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(why.empty() ? "cannot write " + path : why);
  }
  SyncFolder(path);  // makes the rename itself durable
  return true;
}

PersistentData::ReadResult PersistentData::Read(const std::string& path, std::string& bytes, size_t maxBytes) {
  bytes.clear();
  ReadResult result;
  auto give = [&](ReadStatus status, std::string error) {
    result.status = status;
    result.error = std::move(error);
    if (status != ReadStatus::Ok) bytes.clear();
    return result;
  };
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
    if (!path.empty() && errno != ENOENT && errno != ENOTDIR) return give(ReadStatus::Failed, Reason(errno));
    return give(ReadStatus::Missing, "no such file");
  }
  if (!S_ISREG(st.st_mode)) return give(ReadStatus::NotRegular, "not a regular file");
  // Non-blocking and without following links: if the file was swapped for a FIFO or a link since
  // the check above, the open fails or fstat says so, and nothing ever waits on it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENXIO) return give(ReadStatus::NotRegular, "not a regular file");
    if (errno == ENOENT) return give(ReadStatus::Missing, "no such file");
    return give(ReadStatus::Failed, Reason(errno));
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0) return give(ReadStatus::Failed, Reason(errno));
  if (!S_ISREG(st.st_mode)) return give(ReadStatus::NotRegular, "not a regular file");
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    return give(ReadStatus::TooLarge, std::to_string(st.st_size) + " bytes, more than the limit of " +
                                          std::to_string(maxBytes));
  }
  // The size from fstat is only a hint: the file may grow or shrink while it is read.
  bytes.reserve(static_cast<size_t>(st.st_size));
  char chunk[1 << 16];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return give(ReadStatus::Failed, Reason(errno));
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
      return give(ReadStatus::TooLarge, "more than the limit of " + std::to_string(maxBytes) + " bytes");
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return give(ReadStatus::Ok, {});
}

bool PersistentData::ReadFile(const std::string& path, std::string& bytes, size_t maxBytes) {
  return Read(path, bytes, maxBytes).ok();
}

std::string PersistentData::MoveAside(const std::string& path) {
  // renameat2 with RENAME_NOREPLACE never replaces a file another run put there first.
  auto tryName = [&](const std::string& target) {
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 1;
    if (errno == EEXIST) return 0;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without the flag: a hard link is just as careful, a plain rename after a
      // check is the last resort.
      if (::link(path.c_str(), target.c_str()) == 0) return ::unlink(path.c_str()) == 0 ? 1 : -1;
      if (errno == EEXIST) return 0;
      if (Exists(target)) return 0;
      return std::rename(path.c_str(), target.c_str()) == 0 ? 1 : -1;
    }
    return -1;
  };
  for (int n = 1; n < 1000; ++n) {
    const std::string target = path + ".bad-" + std::to_string(n);
    const int r = tryName(target);
    if (r > 0) return target;
    if (r < 0) return {};
  }
  // Every numbered name is taken: a time-stamped one, with a counter for several in one second.
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc {};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  for (int n = 0; n < 1000; ++n) {
    std::string target = path + ".bad-" + stamp;
    if (n > 0) target += "-" + std::to_string(n);
    const int r = tryName(target);
    if (r > 0) return target;
    if (r < 0) return {};
  }
  return {};
}

}  // namespace engine
