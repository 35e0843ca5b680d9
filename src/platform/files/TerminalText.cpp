// Escaping of file-borne text for logs and error messages.
#include "platform/files/TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence starting at `at`, or 0 when it is not one.
size_t Utf8Length(std::string_view s, size_t at) {
  const auto b0 = static_cast<uint8_t>(s[at]);
  size_t length = 0;
  uint32_t cp = 0;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07u;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(s[at + i]);
    if ((b & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  // C1 controls are well-formed UTF-8 but still control characters: C2 9B decodes to 0x9B and is
  // refused.
  const bool c1Control = cp >= 0x80 && cp <= 0x9F;
  if (overlong || surrogate || c1Control || cp > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string TerminalText::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    // Doubled so that a literal "\x1B" in the text cannot be mistaken for an escaped byte.
    if (b == '\\') {
      out += "\\\\";
      ++i;
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
    } else if (const size_t n = b >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      // Only one byte is used up, so decoding starts again at the next: C2 9B becomes "\xC2\x9B".
      ++i;
    }
  }
  return out;
}

}  // namespace engine
