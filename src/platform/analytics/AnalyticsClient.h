// Desktop stand-in for the analytics, crash-reporting and push-messaging service client.
// Events are batched and posted as JSON to a collector address (config/analytics.json); a batch that
// cannot be sent goes to a queue file in the data folder and is sent before newer ones next time.
// Crash reports are written by a signal handler into the data folder and sent at the next start.
// A push token is issued after start-up; it is never written to the log.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsClient {
 public:
  // The dependency check; `done` runs on the main thread on a later frame (the service on a phone
  // answers asynchronously too). Configured when the collector address is a web address.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // Starts the default app: crash reporting (signal handler, pending reports sent) and push messaging.
  static void InitializeDefaultApp();
  static bool Initialized();
  static void SetLogLevelDebug();

  // Queues one event; batches go out every few seconds, when 20 are waiting, and at quit.
  static void LogEvent(const std::string& name);
  // Sends what is queued now (tests, a full batch, the batch interval).
  static void Flush();
  // Moves what is queued into the queue file, to go out at the next start (the quit path: a
  // request started now would not finish before the process ends).
  static void SaveForLater();
  // Events queued in memory and not yet handed to a request.
  static const std::vector<std::string>& PendingEvents();
  // The queue file of batches that could not be sent.
  static std::string QueueFilePath();
  // Per frame: flushes on the batch interval.
  static void Tick(double realNow);

  // Push messaging: the token arrives once after start-up, messages whenever the service sends one.
  static void OnTokenReceived(std::function<void(const std::string& token)> handler);
  static void OnMessageReceived(std::function<void(const std::string& from)> handler);

  // Crash reports waiting in the data folder ("crash-*.txt").
  static std::vector<std::string> PendingCrashReports();
  // Writes a crash report the way the signal handler does (tests; the handler itself is async-signal-safe).
  static void WriteCrashReportForTest(int signalNumber);

  static void Reset();
};

}  // namespace engine
