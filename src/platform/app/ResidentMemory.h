// Where a process's resident memory sits, by owner: each mapped file (a library, the game's own
// binary) by its file name, the heap, the stacks and anonymous maps as such. Read from the kernel's
// account of the mappings (/proc/self/smaps on Linux) for the `--log` line at exit; and the pages of
// a library's code that can be let go, read back from its file when next run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResidentMemory {
 public:
  struct Owner {
    std::string name;  // a file's name without its folder; "[heap]", "[stack]", "[anon]", ...
    size_t bytes = 0;  // resident
  };

  // The owners in `smaps` (the kernel's text: a header line per mapping, then "Rss: N kB" among its
  // fields), largest first, at most `top` of them. Mappings of one file add up.
  static std::vector<Owner> ByOwner(std::string_view smaps, size_t top);
  // This process's, or nothing where the kernel does not say.
  static std::vector<Owner> OfThisProcess(size_t top);
  // "libLLVM-15.so.1 57.6 MB, [heap] 45.2 MB, ..."
  static std::string Describe(const std::vector<Owner>& owners);

  struct Range {
    uintptr_t start = 0, end = 0;
    size_t resident = 0;  // bytes
  };
  // The mappings in `smaps` of the files whose path contains `file` that hold nothing but the file's
  // own bytes: private, read-only (code or constants), and without a page written since (no dirty or
  // anonymous pages). Letting their pages go loses nothing: a page touched again is read back from
  // the file, or from the kernel's cache of it.
  static std::vector<Range> CleanPagesOf(std::string_view smaps, std::string_view file);
  // Lets this process's resident pages of those mappings go; the bytes that were resident.
  static size_t ReleaseCleanPagesOf(std::string_view file);
};

}  // namespace engine
