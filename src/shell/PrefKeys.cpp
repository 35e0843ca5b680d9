// Key defaults and the read-add-write helper.
#include "shell/PrefKeys.h"

#include "platform/prefs/PlayerPrefs.h"

namespace PrefKeys {

// Puts typed defaults in front of the preference store: Read supplies the default for an absent
// key, and Add builds on it, so adding 5 to an absent Volume stores 6.
int32_t DefaultOf(const std::string& key) { return key == Volume ? 1 : 0; }

int32_t Read(const std::string& key) { return engine::PlayerPrefs::GetInt(key, DefaultOf(key)); }

void Write(const std::string& key, int32_t value) { engine::PlayerPrefs::SetInt(key, value); }

int32_t Add(const std::string& key, int32_t delta) {
  // The sum is formed in 64 bits because signed 32-bit overflow would be undefined; a result
  // outside int32_t is narrowed, not clamped.
  const int32_t v = static_cast<int32_t>(static_cast<int64_t>(Read(key)) + delta);
  Write(key, v);
  return v;
}

}  // namespace PrefKeys
