// Text that came out of a file, made safe to print: stored bytes must never reach a terminal as
// control sequences (a class name in a save file could otherwise clear the screen or retitle it).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class TerminalText {
 public:
  // Valid UTF-8 stays as it is; control characters, DEL, C1 controls and bytes that are not valid
  // UTF-8 become "\xNN" (and a backslash becomes "\\"), so the result is one printable line.
  static std::string Escape(std::string_view text);
};

}  // namespace engine
