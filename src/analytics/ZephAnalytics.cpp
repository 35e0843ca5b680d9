// ZephAnalytics: the event-name filter and the service start-up.
#include "analytics/ZephAnalytics.h"

#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"

using namespace engine;

// Cleans event names and passes them to AnalyticsClient, and starts that client with its token and
// message callbacks. The first instance to wake also registers with AdSeams as the analytics
// sender and withdraws when destroyed. Start reaches InitCrashlytics through a coroutine, while
// LogScreen runs each name through Filter before sending it.
ZephAnalytics* ZephAnalytics::Instance() { return _Instance.Get(); }

void ZephAnalytics::Awake() {
  if (!_Instance.Get()) _Instance = Ref<ZephAnalytics>(this);
  if (_Instance.Get() == this) AdSeams::SetAnalytics(this);
}

void ZephAnalytics::OnDestroy() {
  if (_Instance.Get() != this) return;
  _Instance = {};
  // The sender is cleared only if it is still this object, so a replacement set in the meantime
  // stays.
  if (AdSeams::Analytics() == this) AdSeams::SetAnalytics(nullptr);
}

void ZephAnalytics::Start() { StartCoroutine(FirstRun()); }

Routine ZephAnalytics::FirstRun() {
  InitCrashlytics();
  co_await NextFrame();
}

void ZephAnalytics::OnApplicationQuit() {
  if (_Instance.Get() == this) AnalyticsClient::SaveForLater();
}

void ZephAnalytics::InitCrashlytics() {
  // The callbacks may arrive after the component is gone, so they hold a Ref and check it instead
  // of capturing this.
  Ref<ZephAnalytics> self(this);
  AnalyticsClient::CheckAndFixDependenciesAsync([self](DependencyStatus status) {
    if (status == DependencyStatus::Available) {
      AnalyticsClient::InitializeDefaultApp();
      AnalyticsClient::OnTokenReceived([self](const std::string& token) {
        if (ZephAnalytics* z = self.Get()) z->OnTokenReceived(token);
      });
      AnalyticsClient::OnMessageReceived([self](const std::string& from) {
        if (ZephAnalytics* z = self.Get()) z->OnMessageReceived(from);
      });
    } else {
      Log::Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status));
    }
  });
  AnalyticsClient::SetLogLevelDebug();
}

// Leading dots, spaces and digits are dropped first. "12. Level 3: Boss!!" becomes
// "Level_3__Boss_": the colon gives one underscore, the space after it another, and the two
// exclamation marks share one.
std::string ZephAnalytics::Filter(const std::string& str) {
  size_t start = 0;
  while (start < str.size() && (str[start] == '.' || str[start] == ' ' || (str[start] >= '0' && str[start] <= '9'))) ++start;
  // Spaces become "_", then every run of characters outside a-z, A-Z, 0-9 and "_" becomes one "_".
  std::string out;
  bool inRun = false;
  for (size_t i = start; i < str.size(); ++i) {
    // A space turns into a kept character, so it ends a run and adds its own underscore.
    const char c = str[i] == ' ' ? '_' : str[i];
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (keep) {
      out += c;
      inRun = false;
    } else if (!inRun) {
      out += '_';
      inRun = true;
    }
  }
  return out;
}

void ZephAnalytics::LogScreen(const std::string& str) {
  const std::string name = Filter(str);
  Log::Debug(name);
  AnalyticsClient::LogEvent(name);
}

// The token itself is kept out of the log.
void ZephAnalytics::OnTokenReceived(const std::string&) { Log::Debug("Received Registration Token"); }

void ZephAnalytics::OnMessageReceived(const std::string& from) { Log::Debug("Received FCM a new message from: " + from); }

void ZephAnalytics::Reflect(TypeBuilder<ZephAnalytics>& t) { t.Operation("InitCrashlytics", &ZephAnalytics::InitCrashlytics); }

BC_REGISTER(ZephAnalytics)
