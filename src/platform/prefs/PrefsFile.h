// The on-disk form of the preference store: a small versioned, checksummed record of integer values
// under byte-string keys. Kept apart from PlayerPrefs so the format can be tested and fuzzed alone.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Layout, all integers little-endian:
//   "BCPF"  u32 version  u32 entry count
//   per entry: u32 key length, key bytes (any bytes at all), i32 value
//   u32 CRC-32 of every byte before it
// Keys are length-prefixed, so spaces, '=', newlines, NULs and UTF-8 need no escaping.
class PrefsFile {
 public:
  using Values = std::map<std::string, int32_t, std::less<>>;

  static constexpr std::string_view kMagic = "BCPF";
  static constexpr uint32_t kVersion = 1;

  // Serialises every value; keys come out in sorted order, so equal stores give equal files.
  static std::string Encode(const Values& values);

  // Parses a whole file. On failure returns false, leaves `values` empty and puts a short reason
  // ("bad checksum", "truncated", ...) in `problem` for the report.
  static bool Decode(std::string_view bytes, Values& values, std::string& problem);

  // CRC-32 (the common reflected 0xEDB88320 polynomial) of `bytes`.
  static uint32_t Checksum(std::string_view bytes);
};

}  // namespace engine
