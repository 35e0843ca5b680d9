// Encoding and strict decoding of the preference store's file: anything that is not exactly what
// Encode would have written is rejected, so a damaged file is never half-read.
#include "platform/prefs/PrefsFile.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr size_t kHeaderSize = 12;   // magic, version, entry count
constexpr size_t kTrailerSize = 4;   // checksum
constexpr size_t kMinEntrySize = 8;  // key length and value, empty key

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) {
      c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

void PutU32(std::string& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((v >> shift) & 0xFFu));
  }
}

uint32_t GetU32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  }
  return v;
}

}  // namespace

std::string PrefsFile::Encode(const Values& values) {
  std::string out;
  size_t size = kHeaderSize + kTrailerSize;
  for (const auto& [key, value] : values) {
    size += kMinEntrySize + key.size();
  }
  out.reserve(size);
  out.append(kMagic);
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(values.size()));
  for (const auto& [key, value] : values) {
    PutU32(out, static_cast<uint32_t>(key.size()));
    out.append(key);
    PutU32(out, static_cast<uint32_t>(value));
  }
  PutU32(out, Checksum(out));
  return out;
}

bool PrefsFile::Decode(std::string_view bytes, Values& values, std::string& problem) {
  values.clear();
  auto fail = [&](std::string reason) {
    values.clear();
    problem = std::move(reason);
    return false;
  };
  if (bytes.empty()) {
    return fail("empty file");
  }
  if (bytes.size() < kMagic.size() && kMagic.substr(0, bytes.size()) == bytes) {
    return fail("truncated");
  }
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
    return fail("not a preference file (bad magic)");
  }
  if (bytes.size() < kHeaderSize + kTrailerSize) {
    return fail("truncated");
  }
  if (uint32_t version = GetU32(bytes, 4); version != kVersion) {
    return fail("unsupported version " + std::to_string(version));
  }
  // The checksum goes first: a cut-off or scribbled file fails here, and the parse below only ever
  // sees bytes that Encode wrote (or a forgery, which it still bounds-checks).
  const size_t bodyEnd = bytes.size() - kTrailerSize;
  if (Checksum(bytes.substr(0, bodyEnd)) != GetU32(bytes, bodyEnd)) {
    return fail("bad checksum");
  }

  const uint32_t count = GetU32(bytes, 8);
  if (count > (bodyEnd - kHeaderSize) / kMinEntrySize) {
    return fail("entry count exceeds file size");
  }
  size_t at = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (bodyEnd - at < kMinEntrySize) {
      return fail("truncated entry");
    }
    const uint32_t keySize = GetU32(bytes, at);
    at += 4;
    if (bodyEnd - at < static_cast<size_t>(keySize) + 4) {
      return fail("key runs past end of file");
    }
    std::string key(bytes.substr(at, keySize));
    at += keySize;
    const auto value = static_cast<int32_t>(GetU32(bytes, at));
    at += 4;
    if (!values.emplace(std::move(key), value).second) {
      return fail("duplicate key");
    }
  }
  if (at != bodyEnd) {
    return fail("trailing bytes after last entry");
  }
  return true;
}

uint32_t PrefsFile::Checksum(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc = kCrcTable[(crc ^ static_cast<uint8_t>(ch)) & 0xFFu] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace engine
