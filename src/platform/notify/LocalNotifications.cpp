// LocalNotifications: the pending list on disk and delivery through notify-send.
#include "platform/notify/LocalNotifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"

// Keeps scheduled reminders as a JSON array in one file and shows those that are due. There is no
// list in memory: scheduling and delivery both load the file through Pending, change the list and
// write it back whole with Save. DeliverDue splits the list by due time, tries the desktop helper
// when gDesktop is set and logs the reminder otherwise. Initialize delivers before it deletes the
// file, since the other order would lose reminders that are already due.
extern char** environ;

namespace engine {
namespace {

bool gDesktop = false;

// Wall-clock time, because a due time saved in one run is compared with the clock of a later one.
double NowUnix() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Save(const std::vector<PendingNotification>& list) {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& n : list) j.push_back({{"title", n.title}, {"body", n.body}, {"due", n.dueUnixSeconds}});
  PersistentData::WriteFileAtomically(LocalNotifications::FilePath(), j.dump(1));
}

// The texts go to the program as plain arguments: no shell ever sees them.
bool ShowOnDesktop(const PendingNotification& n) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  bool found = false;
  std::string dirs = path;
  size_t start = 0;
  // With "/bin:/usr/bin" (13 characters) start goes 0, 5, 14; the last entry ends at the string's
  // size, so start passes it and the loop stops.
  while (start <= dirs.size() && !found) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/notify-send";
    if (::access(candidate.c_str(), X_OK) == 0) found = true;
    start = end + 1;
  }
  if (!found) return false;
  std::string title = n.title, body = n.body;
  // The "--" ends option parsing, so a title that begins with a dash is still taken as text.
  char* argv[] = {const_cast<char*>("notify-send"), const_cast<char*>("--"), title.data(), body.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string LocalNotifications::FilePath() { return PersistentData::Path() + "/notifications.json"; }

std::vector<PendingNotification> LocalNotifications::Pending() {
  std::vector<PendingNotification> out;
  std::string text;
  if (!PersistentData::ReadFile(FilePath(), text, 1u << 20)) return out;
  // With exceptions switched off, malformed text gives a discarded value, which is not an array
  // and so yields an empty list.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_array()) return out;
  for (const auto& e : j) {
    if (!e.is_object()) continue;
    PendingNotification n;
    n.title = e.value("title", "");
    n.body = e.value("body", "");
    n.dueUnixSeconds = e.value("due", 0.0);
    out.push_back(std::move(n));
  }
  return out;
}

void LocalNotifications::Initialize() {
  DeliverDue();
  std::error_code ec;
  std::filesystem::remove(FilePath(), ec);
}

void LocalNotifications::Schedule(const std::string& title, const std::string& body, double delaySeconds) {
  auto list = Pending();
  list.push_back({title, body, NowUnix() + delaySeconds});
  Save(list);
}

int LocalNotifications::DeliverDue() {
  auto list = Pending();
  const double now = NowUnix();
  std::vector<PendingNotification> keep;
  int shown = 0;
  for (const auto& n : list) {
    if (n.dueUnixSeconds > now) {
      keep.push_back(n);
      continue;
    }
    ++shown;
    // A reminder that could only be logged still counts as delivered and is not kept for another
    // try.
    if (!(gDesktop && ShowOnDesktop(n))) Log::Debug("Reminder due: " + n.title + ": " + n.body);
  }
  if (shown > 0) Save(keep);
  return shown;
}

void LocalNotifications::SetDesktopDelivery(bool enabled) { gDesktop = enabled; }

}  // namespace engine
