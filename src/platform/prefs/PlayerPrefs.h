// The preference store: 32-bit integers under case-sensitive string keys, written through to the
// data folder on every change so progress survives a restart or a crash without any flush. The
// in-memory copy is the current world's own (see Services); a new world reads the file afresh.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  // The store's file inside PersistentData::Path().
  static constexpr std::string_view kFileName = "prefs.bin";

  // The value under `key`, or `defaultValue` when the key was never written. Keys match exactly,
  // byte for byte ("Cash" and "cash" are two keys).
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);

  // Stores `value` and has it on disk before returning; an unchanged value costs no write. A failed
  // write is logged, the value is kept in memory and the next SetInt writes again.
  static void SetInt(const std::string& key, int32_t value);

  // True once `key` has been written, whatever its value (0 included).
  static bool HasKey(const std::string& key);

  // Drops what is in memory and reads the file again. Every operation already reloads by itself
  // when PersistentData::Path() has changed since the last one; tests call this after swapping the
  // file underneath the store.
  static void Reload();

  // Full path of the store's file in the current data folder.
  static std::string FilePath();
};

}  // namespace engine
