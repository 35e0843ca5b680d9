// Logger state lives here; one thread, so no locking.
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

// Keeps all logger state in one object and sends each line through Write: first to the capture,
// then past the on/off switch, then to the sink or stderr. Forcing the log on outweighs the
// switch.
struct LogState {
  bool enabled = true;
  bool forced = false;
  bool capturing = false;
  std::vector<LogLine> captured;
  std::function<void(LogLevel, std::string_view)> sink;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // The text is copied because the view may not outlive the call.
  if (s.capturing) s.captured.push_back({level, std::string(text)});
  if (!s.enabled && !s.forced) return;
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  // The length is passed explicitly because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled || State().forced; }
void Log::ForceOn() { State().forced = true; }

void Log::StartCapture() {
  State().capturing = true;
  State().captured.clear();
}
// Discards the captured lines, so query them before stopping.
void Log::StopCapture() {
  State().capturing = false;
  State().captured.clear();
}
const std::vector<LogLine>& Log::Captured() { return State().captured; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

// Counts matching lines, not occurrences; empty text matches every line.
int Log::Count(std::string_view text) {
  int n = 0;
  for (const LogLine& line : State().captured) {
    if (line.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) { State().sink = std::move(sink); }

}  // namespace engine
