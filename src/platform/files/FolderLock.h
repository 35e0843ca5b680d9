// An exclusive, per-process lock on a folder, held through a lock file inside it. The lock is a
// POSIX record lock: the kernel drops it when the holder dies (even by SIGKILL), and a forked
// child does not inherit it, so every process is its own instance.
#pragma once

#include <string>

namespace engine {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on `folder` through `folder/fileName`. False with a reason (another process
  // holds it, naming its pid when known; or the lock file cannot be made) in `problem`.
  bool Acquire(const std::string& folder, const std::string& fileName, std::string& problem);

  // Gives the lock up; nothing when none is held.
  void Release();

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
