// The data folder's lock file: opened without following links, locked without waiting.
#include "platform/files/FolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

// Opens the lock file, checks it, locks it, and stores the descriptor in fd_ only once the lock is
// granted, so fd_ alone tells whether it is held. Each failure closes what it opened, and because
// Acquire releases first, a failed call leaves no earlier lock held either.
bool FolderLock::Acquire(const std::string& folder, const std::string& fileName, std::string& problem) {
  Release();
  const std::string path = folder + "/" + fileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // A FIFO or device may open without blocking, so the type is checked on the open descriptor.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    problem = "the lock file " + path + " is not a regular file";
    return false;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lock) != 0) {
    // Saved first, because the F_GETLK query and close may overwrite errno.
    const int why = errno;
    struct flock holder {};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    std::string who = "another process";
    // F_UNLCK means the holder let go in between, so the general wording stays.
    if (::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) {
      who = "another instance (process " + std::to_string(holder.l_pid) + ")";
    }
    ::close(fd);
    problem = (why == EACCES || why == EAGAIN) ? who + " is using the data folder " + folder
                                                : "cannot lock " + path + ": " + std::strerror(why);
    return false;
  }
  fd_ = fd;
  return true;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the file drops the record lock
  fd_ = -1;
}

}  // namespace engine
