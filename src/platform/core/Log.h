// The one logger of the game and the engine: levels, a global on/off switch, capture for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  // Writes a line at a level. Silent while logging is switched off, except that captures still
  // see every line (tests assert on texts the game writes while its log is off).
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // The global switch (the ad settings object turns it off at start). `--log` forces it on and
  // then nothing can turn it off again for the run.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  static void ForceOn();

  // Lines are kept from StartCapture until StopCapture; used by the test fixture.
  static void StartCapture();
  static void StopCapture();
  static const std::vector<LogLine>& Captured();
  static bool Contains(std::string_view text);
  static int Count(std::string_view text);

  // Where enabled lines go; defaults to stderr.
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
};

}  // namespace engine
