// Feeds arbitrary bytes to the preference file decoder: it must never crash or read out of bounds,
// and whatever it accepts must survive an encode and decode unchanged.
#include "platform/prefs/PrefsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using engine::PrefsFile;

void Check(std::string_view bytes) {
  PrefsFile::Values values;
  std::string problem;
  if (!PrefsFile::Decode(bytes, values, problem)) {
    if (!values.empty() || problem.empty()) std::abort();
    return;
  }
  PrefsFile::Values again;
  if (!PrefsFile::Decode(PrefsFile::Encode(values), again, problem) || again != values) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  // Mutations almost never hit a matching checksum, so also try the input with its last four bytes
  // replaced by the right one: that is what reaches the entry parser.
  if (bytes.size() >= 4) {
    const uint32_t crc = PrefsFile::Checksum(std::string_view(bytes).substr(0, bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
      bytes[bytes.size() - 4 + static_cast<size_t>(i)] = static_cast<char>(crc >> (8 * i));
    Check(bytes);
  }
  return 0;
}
