// Resident memory by owner, summed from the kernel's per-mapping account.
#include "platform/app/ResidentMemory.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A mapping's header: "start-end perms offset dev inode [path]", the address range in hex.
bool IsHeader(std::string_view line) {
  const size_t dash = line.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 16) return false;
  for (size_t i = 0; i < dash; ++i) {
    if (!IsHex(line[i])) return false;
  }
  return dash + 1 < line.size() && IsHex(line[dash + 1]);
}

// The owner a header names: the sixth field, a file's name without its folder, or "[anon]".
std::string OwnerOf(std::string_view line) {
  size_t at = 0;
  for (int field = 0; field < 5; ++field) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string_view::npos) return "[anon]";
    at = line.find(' ', at);
    if (at == std::string_view::npos) return "[anon]";
  }
  at = line.find_first_not_of(' ', at);
  if (at == std::string_view::npos) return "[anon]";
  std::string_view path = line.substr(at);
  while (!path.empty() && (path.back() == ' ' || path.back() == '\r')) path.remove_suffix(1);
  if (path.empty()) return "[anon]";
  if (path.front() == '[') return std::string(path);
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::vector<ResidentMemory::Owner> ResidentMemory::ByOwner(std::string_view smaps, size_t top) {
  std::map<std::string, size_t> bytes;
  std::string current;
  bool inMapping = false;
  size_t from = 0;
  while (from < smaps.size()) {
    size_t to = smaps.find('\n', from);
    if (to == std::string_view::npos) to = smaps.size();
    const std::string_view line = smaps.substr(from, to - from);
    from = to + 1;
    if (IsHeader(line)) {
      current = OwnerOf(line);
      inMapping = true;
      continue;
    }
    if (!inMapping || line.substr(0, 4) != "Rss:") continue;
    unsigned long long kb = 0;
    if (std::sscanf(std::string(line.substr(4)).c_str(), "%llu", &kb) == 1) bytes[current] += kb * 1024;
  }
  std::vector<Owner> out;
  for (auto& [name, b] : bytes) {
    if (b > 0) out.push_back({name, b});
  }
  std::stable_sort(out.begin(), out.end(), [](const Owner& a, const Owner& b) { return a.bytes > b.bytes; });
  if (out.size() > top) out.resize(top);
  return out;
}

std::vector<ResidentMemory::Owner> ResidentMemory::OfThisProcess(size_t top) {
  std::ifstream in("/proc/self/smaps");
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return ByOwner(text.str(), top);
}

std::string ResidentMemory::Describe(const std::vector<Owner>& owners) {
  std::string out;
  for (const Owner& o : owners) {
    char size[32];
    std::snprintf(size, sizeof size, " %.1f MB", static_cast<double>(o.bytes) / (1024.0 * 1024.0));
    if (!out.empty()) out += ", ";
    out += o.name + size;
  }
  return out;
}

}  // namespace engine
