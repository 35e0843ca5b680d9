// Folder lookup and the crash-safe file write shared by the save file and the preference store.
#include "platform/files/PersistentData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

std::string& Override() {
  static std::string path;
  return path;
}

std::string DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/burgercorner";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/burgercorner";
  return "./burgercorner-data";
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

namespace {
// Resolved once per SetPath: the folder is looked up and created on first use only.
std::string& Resolved() {
  static std::string resolved;
  return resolved;
}
}  // namespace

const std::string& PersistentData::Path() {
  std::string& resolved = Resolved();
  if (resolved.empty()) {
    resolved = Override().empty() ? DefaultPath() : Override();
    std::error_code ec;
    std::filesystem::create_directories(resolved, ec);
  }
  return resolved;
}

void PersistentData::SetPath(const std::string& path) {
  Override() = path;
  Resolved().clear();
}

bool PersistentData::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool PersistentData::ReadFile(const std::string& path, std::string& bytes, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<size_t>(size) > maxBytes) return false;
  in.seekg(0, std::ios::beg);
  bytes.resize(static_cast<size_t>(size));
  in.read(bytes.data(), size);
  return static_cast<bool>(in) || in.eof();
}

std::string PersistentData::MoveAside(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    std::string target = path + ".bad-" + std::to_string(n);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) continue;
    if (std::rename(path.c_str(), target.c_str()) == 0) return target;
    return {};
  }
  return {};
}

}  // namespace engine
