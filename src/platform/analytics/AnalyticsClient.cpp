// AnalyticsClient: batches over HTTP, the offline queue file, crash reports and the push token.
#include "platform/analytics/AnalyticsClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/device/Application.h"
#include "platform/files/PersistentData.h"
#include "platform/files/Settings.h"
#include "platform/net/WebRequest.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSettings = "analytics.json";
// Reaching this count makes LogEvent flush at once, without waiting for the interval.
constexpr size_t kBatchSize = 20;
constexpr double kBatchSeconds = 5;
constexpr size_t kMaxQueueBytes = 1u << 20;  // an offline player never fills the disk

// All the state that the static functions and the frame system share, apart from the crash path
// and its flag, which the signal handler must reach without a function call or a lock.
struct State {
  bool initialized = false;
  std::vector<std::string> pending;
  double lastFlush = 0;
  std::vector<std::pair<int, std::function<void(DependencyStatus)>>> checks;  // frames to wait, callback
  std::vector<std::function<void(const std::string&)>> tokenHandlers, messageHandlers;
  bool tokenSent = false;
  std::string token;
  // True while requests from the queue file are outstanding, so that a second pass does not start
  // before the first has settled.
  bool sendingQueue = false;
};
// Built on first use, so it does not depend on the order in which static objects of different
// files are constructed.
State& S() {
  static State s;
  return s;
}

std::string Collector() { return Settings::GetAddress(kSettings, "CollectorUrl", ""); }
std::string CrashCollector() { return Settings::GetAddress(kSettings, "CrashUrl", ""); }

// --- crash reports: everything the handler touches is prepared before a crash can happen ----------
char gCrashPath[4096];
// This type can be read and written from a signal handler. It is set only once gCrashPath is
// complete.
volatile sig_atomic_t gCrashArmed = 0;

// write() may accept only part of the text, so the loop goes on from where it stopped. An error
// ends it quietly, as a crashing process has nobody to report to.
void WriteAll(int fd, const char* text) {
  size_t n = std::strlen(text);
  while (n > 0) {
    const ssize_t w = ::write(fd, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}

// Uses plain system calls and stack buffers, because the heap may be unusable when a signal
// arrives. O_TRUNC leaves one report per path, that of the last call.
void WriteReport(int sig) {
  if (!gCrashArmed) return;
  const int fd = ::open(gCrashPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  char number[16];
  int v = sig, i = 15;
  number[i] = '\0';
  // Digits are filled in from the end: for 11, '1' goes to index 14 and then 13, and the text
  // starts at number + 13. The do loop makes 0 print as "0".
  do {
    number[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && i > 0);
  WriteAll(fd, "signal ");
  WriteAll(fd, number + i);
  WriteAll(fd, " (");
  const char* name = sig == SIGSEGV ? "SIGSEGV" : sig == SIGABRT ? "SIGABRT" : sig == SIGFPE ? "SIGFPE" : sig == SIGILL ? "SIGILL" : sig == SIGBUS ? "SIGBUS" : "signal";
  WriteAll(fd, name);
  WriteAll(fd, ")\n");
  ::close(fd);
}

void OnCrashSignal(int sig) {
  WriteReport(sig);
  // Let the default action end the process (and leave a core dump where the system keeps them).
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void ArmCrashHandler() {
  const std::string dir = PersistentData::Path();
  std::random_device rd;
  // The random part separates runs started in the same second. The "crash-" prefix and ".txt"
  // ending must match the test in PendingCrashReports. No file exists until a report is written.
  const std::string path = dir + "/crash-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(rd() % 100000) + ".txt";
  // A path that does not fit leaves the handler uninstalled, since a cut path would name another
  // file.
  if (path.size() >= sizeof gCrashPath) return;
  std::memcpy(gCrashPath, path.c_str(), path.size() + 1);
  gCrashArmed = 1;
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, OnCrashSignal);
}

// With no crash address the reports stay in the folder. A report is deleted only after its request
// succeeded, so a failed one is tried again at a later start.
void SendCrashReports() {
  const std::string url = CrashCollector();
  if (url.empty()) return;
  for (const std::string& file : AnalyticsClient::PendingCrashReports()) {
    std::string text;
    if (!PersistentData::ReadFile(file, text, 64u << 10)) continue;
    nlohmann::json body = {{"app", Application::Identifier()}, {"report", text}};
    WebRequest::Post(url, body.dump(), "application/json")->OnComplete([file](WebRequest& r) {
      if (r.Succeeded()) {
        std::error_code ec;
        fs::remove(file, ec);
      }
    });
  }
}

// --- batches ---------------------------------------------------------------------------------------
void AppendToQueue(const std::string& batchLine) {
  const std::string path = AnalyticsClient::QueueFilePath();
  std::string existing;
  PersistentData::ReadFile(path, existing, kMaxQueueBytes);
  // The extra 1 is the newline. With 1,048,500 bytes stored, a batch of 75 bytes just fits and one
  // of 76 is dropped; the older batches are kept.
  if (existing.size() + batchLine.size() + 1 > kMaxQueueBytes) {
    Log::Warning("Analytics: offline queue full; batch dropped");
    return;
  }
  PersistentData::WriteFileAtomically(path, existing + batchLine + "\n");
}

std::string BatchJson(const std::vector<std::string>& events) {
  nlohmann::json j = {{"app", Application::Identifier()}, {"events", events}};
  // dump() without an indent gives a single line and escapes newlines inside names, which the
  // line-based queue file relies on.
  return j.dump();
}

void SendQueueFile(const std::string& url) {
  State& s = S();
  if (s.sendingQueue) return;
  std::string queued;
  if (!PersistentData::ReadFile(AnalyticsClient::QueueFilePath(), queued, kMaxQueueBytes) || queued.empty()) return;
  std::error_code ec;
  // The file goes before the requests start, so that batches which fail are appended to a new file
  // and not added to a copy of themselves.
  fs::remove(AnalyticsClient::QueueFilePath(), ec);
  s.sendingQueue = true;
  // One request per stored batch; a batch that fails again goes back into the file.
  size_t start = 0;
  int outstanding = 0;
  std::vector<std::string> lines;
  // "a\nb\n" gives the lines "a" and "b". Blank lines are skipped, and a last line without a
  // newline still counts.
  while (start < queued.size()) {
    size_t end = queued.find('\n', start);
    if (end == std::string::npos) end = queued.size();
    if (end > start) lines.push_back(queued.substr(start, end - start));
    start = end + 1;
  }
  outstanding = static_cast<int>(lines.size());
  // With no request there is no callback to clear the flag, so it is cleared here; otherwise the
  // queue would stay blocked.
  if (outstanding == 0) {
    s.sendingQueue = false;
    return;
  }
  // Shared by the callbacks, which can outlive this function. The last one to finish, whether it
  // succeeded or not, clears sendingQueue.
  auto left = std::make_shared<int>(outstanding);
  for (const std::string& line : lines) {
    WebRequest::Post(url, line, "application/json")->OnComplete([line, left](WebRequest& r) {
      if (!r.Succeeded()) AppendToQueue(line);
      if (--*left == 0) S().sendingQueue = false;
    });
  }
}

class AnalyticsSystem final : public WorldSystem {
 public:
  int Order() const override { return -80; }
  void OnFrameBegin() override {
    State& s = S();
    // Taken out of the shared list first, since a callback may ask for another check and add to
    // that list during the loop.
    auto checks = std::move(s.checks);
    s.checks.clear();
    for (auto& [frames, done] : checks) {
      // A new check starts at 1: the first frame stores it again with 0 and the second frame
      // answers it.
      if (frames > 0) {
        s.checks.emplace_back(frames - 1, std::move(done));
      } else {
        const bool ok = !Collector().empty();
        done(ok ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
      }
    }
    if (s.initialized && !s.tokenSent) {
      // Set before the handlers run, so the token goes out in one frame only.
      s.tokenSent = true;
      for (auto& h : s.tokenHandlers) h(s.token);
    }
    if (World* w = World::CurrentOrNull()) AnalyticsClient::Tick(w->GetTime().realtimeSinceStartup);
  }
};
const Registrar kAnalytics(+[] { World::AddDefaultSystem([](World& w) { w.GetSystem<AnalyticsSystem>(); }); });

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

void AnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  if (done) S().checks.emplace_back(1, std::move(done));
}

// The handler is armed before the old reports are collected, because PendingCrashReports leaves
// out the path set by arming. A second call does nothing.
void AnalyticsClient::InitializeDefaultApp() {
  State& s = S();
  if (s.initialized) return;
  s.initialized = true;
  std::random_device rd;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
  s.token = buf;
  ArmCrashHandler();
  SendCrashReports();
  if (const std::string url = Collector(); !url.empty()) SendQueueFile(url);
}

bool AnalyticsClient::Initialized() { return S().initialized; }
void AnalyticsClient::SetLogLevelDebug() {}

// Works before initialisation too: Flush then writes the batch to the queue file, which
// InitializeDefaultApp sends if a collector is set.
void AnalyticsClient::LogEvent(const std::string& name) {
  State& s = S();
  s.pending.push_back(name);
  if (s.pending.size() >= kBatchSize) Flush();
}

void AnalyticsClient::Flush() {
  State& s = S();
  if (s.pending.empty()) return;
  const std::string batch = BatchJson(s.pending);
  s.pending.clear();
  const std::string url = Collector();
  if (!s.initialized || url.empty()) {
    AppendToQueue(batch);
    return;
  }
  // Stored batches are posted before the new one. If an earlier pass is still outstanding, this
  // returns at once and only the new batch goes out.
  SendQueueFile(url);
  WebRequest::Post(url, batch, "application/json")->OnComplete([batch](WebRequest& r) {
    // The callback holds its own copy of the batch, as the pending list was cleared before the
    // request.
    if (!r.Succeeded()) AppendToQueue(batch);
  });
}

void AnalyticsClient::SaveForLater() {
  State& s = S();
  if (s.pending.empty()) return;
  AppendToQueue(BatchJson(s.pending));
  s.pending.clear();
}

const std::vector<std::string>& AnalyticsClient::PendingEvents() { return S().pending; }

std::string AnalyticsClient::QueueFilePath() { return PersistentData::Path() + "/analytics-queue.jsonl"; }

void AnalyticsClient::Tick(double realNow) {
  State& s = S();
  // If the last flush was at 100 and the clock restarts at 0.2, the next one comes at 5.2; without
  // this line it would wait until 105.
  if (realNow < s.lastFlush) s.lastFlush = realNow;  // a new world restarted the clock
  if (realNow - s.lastFlush < kBatchSeconds) return;
  s.lastFlush = realNow;
  Flush();
}

// Handlers must be added before the frame that hands out the token; a later one is not called with
// it.
void AnalyticsClient::OnTokenReceived(std::function<void(const std::string&)> handler) {
  if (handler) S().tokenHandlers.push_back(std::move(handler));
}
void AnalyticsClient::OnMessageReceived(std::function<void(const std::string&)> handler) {
  if (handler) S().messageHandlers.push_back(std::move(handler));
}

std::vector<std::string> AnalyticsClient::PendingCrashReports() {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list and no exception.
  for (const auto& entry : fs::directory_iterator(PersistentData::Path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt" && std::string(gCrashPath) != entry.path().string()) {
      out.push_back(entry.path().string());
    }
  }
  return out;
}

void AnalyticsClient::WriteCrashReportForTest(int signalNumber) { WriteReport(signalNumber); }

// The signal handlers stay installed, but WriteReport returns at once while the flag is 0. Events
// in memory are dropped and the queue file is left alone.
void AnalyticsClient::Reset() {
  State& s = S();
  s = State{};
  gCrashArmed = 0;
  gCrashPath[0] = '\0';
}

}  // namespace engine
