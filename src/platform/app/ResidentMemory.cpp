// Resident memory by owner, summed from the kernel's per-mapping account.
#include "platform/app/ResidentMemory.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {
namespace {

// Walks the kernel's smaps text line by line, either to add up resident bytes per owner or to pick
// out the mappings of a file whose pages can be dropped. Both walks work alike: a header line
// opens a mapping, and the field lines after it belong to that mapping until the next header.
// ByOwner and CleanPagesOf take the text as an argument, while OfThisProcess and
// ReleaseCleanPagesOf feed them the live text of the running process. Nothing is kept between
// calls.
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A mapping's header: "start-end perms offset dev inode [path]", the address range in hex.
bool IsHeader(std::string_view line) {
  const size_t dash = line.find('-');
  // Sixteen hex digits hold a 64-bit address, so a longer run before the dash is no header. In
  // "7f12a000-7f12b000 r-xp" the dash is at 8; a line such as "Rss: 12 kB" has none.
  if (dash == 0 || dash == std::string_view::npos || dash > 16) return false;
  for (size_t i = 0; i < dash; ++i) {
    if (!IsHex(line[i])) return false;
  }
  return dash + 1 < line.size() && IsHex(line[dash + 1]);
}

// The owner a header names: the sixth field, a file's name without its folder, or "[anon]".
std::string OwnerOf(std::string_view line) {
  size_t at = 0;
  // Each pass skips the spaces before a field and stops at the space after it, so five passes end
  // just past the inode. The rest of the line is taken whole, because a path may itself hold
  // spaces.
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
  // Kernel labels such as "[heap]" are kept as they are, brackets included.
  if (path.front() == '[') return std::string(path);
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ReadSmaps() {
  std::ifstream in("/proc/self/smaps");
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "Field:   N kB" as bytes, or -1 when the line is not that field.
long long FieldBytes(std::string_view line, std::string_view field) {
  // The colon must follow at once, or "Swap" would also match "SwapPss". The size test comes first
  // so that the index stays inside the line.
  if (line.size() <= field.size() || line.substr(0, field.size()) != field || line[field.size()] != ':') return -1;
  unsigned long long kb = 0;
  if (std::sscanf(std::string(line.substr(field.size() + 1)).c_str(), "%llu", &kb) != 1) return -1;
  return static_cast<long long>(kb * 1024);
}

// Calls `each` with every line of `text`, without its newline.
template <typename Each>
void ForEachLine(std::string_view text, Each&& each) {
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find('\n', from);
    // A last line without a newline still reaches the callback, and `from` then passes the end and
    // stops the loop.
    if (to == std::string_view::npos) to = text.size();
    each(text.substr(from, to - from));
    from = to + 1;
  }
}

}  // namespace

std::vector<ResidentMemory::Owner> ResidentMemory::ByOwner(std::string_view smaps, size_t top) {
  std::map<std::string, size_t> bytes;
  std::string current;
  bool inMapping = false;
  ForEachLine(smaps, [&](std::string_view line) {
    if (IsHeader(line)) {
      current = OwnerOf(line);
      inMapping = true;
      return;
    }
    if (!inMapping) return;
    if (const long long rss = FieldBytes(line, "Rss"); rss >= 0) bytes[current] += static_cast<size_t>(rss);
  });
  std::vector<Owner> out;
  for (auto& [name, b] : bytes) {
    if (b > 0) out.push_back({name, b});
  }
  // The map hands the owners over in name order and the stable sort keeps it for equal sizes, so
  // the same input gives the same list.
  std::stable_sort(out.begin(), out.end(), [](const Owner& a, const Owner& b) { return a.bytes > b.bytes; });
  if (out.size() > top) out.resize(top);
  return out;
}

std::vector<ResidentMemory::Owner> ResidentMemory::OfThisProcess(size_t top) {
  const std::string smaps = ReadSmaps();
  return smaps.empty() ? std::vector<Owner>{} : ByOwner(smaps, top);
}

std::vector<ResidentMemory::Range> ResidentMemory::CleanPagesOf(std::string_view smaps, std::string_view file) {
  std::vector<Range> out;
  // An empty name is found in every path and would select every file's mappings.
  if (file.empty()) return out;
  Range range;
  bool candidate = false;
  // Closes the mapping read so far. Its fields come after its header, so it can be judged only at
  // the next header or at the end of the text.
  auto finish = [&] {
    if (candidate && range.resident > 0) out.push_back(range);
    candidate = false;
  };
  ForEachLine(smaps, [&](std::string_view line) {
    if (IsHeader(line)) {
      finish();
      // "start-end perms offset dev inode path": read-only and private, of the named file.
      char perms[5] = {};
      unsigned long long start = 0, end = 0;
      const std::string header(line);
      // Both "r-xp" and "r--p" pass. The name is searched for from the first slash on, so it may
      // match a folder as well as the file's own name.
      candidate = std::sscanf(header.c_str(), "%llx-%llx %4s", &start, &end, perms) == 3 && perms[0] == 'r' &&
                  perms[1] == '-' && perms[3] == 'p' && line.find('/') != std::string_view::npos &&
                  line.substr(line.find('/')).find(file) != std::string_view::npos;
      range = {static_cast<uintptr_t>(start), static_cast<uintptr_t>(end), 0};
      return;
    }
    if (!candidate) return;
    if (const long long rss = FieldBytes(line, "Rss"); rss >= 0) range.resident = static_cast<size_t>(rss);
    // A page of its own (relocated, written) would be lost, not read back.
    for (std::string_view own : {"Private_Dirty", "Shared_Dirty", "Anonymous", "Swap"}) {
      // FieldBytes gives -1 for other lines and 0 for a clean count, so just a count above zero
      // rules the mapping out; its remaining lines are then skipped.
      if (FieldBytes(line, own) > 0) candidate = false;
    }
  });
  finish();
  return out;
}

size_t ResidentMemory::ReleaseCleanPagesOf(std::string_view file) {
  size_t released = 0;
#if defined(__linux__)
  for (const Range& r : CleanPagesOf(ReadSmaps(), file)) {
    // MADV_DONTNEED discards private changes, which is why the ranges come from CleanPagesOf. The
    // sum uses the Rss read before the call and leaves out ranges the kernel refused.
    if (madvise(reinterpret_cast<void*>(r.start), r.end - r.start, MADV_DONTNEED) == 0) released += r.resident;
  }
#else
  (void)file;
#endif
  return released;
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
