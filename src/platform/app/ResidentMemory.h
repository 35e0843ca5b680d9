// Where a process's resident memory sits, by owner: each mapped file (a library, the game's own
// binary) by its file name, the heap, the stacks and anonymous maps as such. Read from the kernel's
// account of the mappings (/proc/self/smaps on Linux) for the `--log` line at exit.
#pragma once

#include <cstddef>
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
};

}  // namespace engine
