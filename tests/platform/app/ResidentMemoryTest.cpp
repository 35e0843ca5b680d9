// Resident memory by owner, from the kernel's per-mapping account.
#include "platform/app/ResidentMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::ResidentMemory;

namespace {

// Checks the memory account in two ways: on fixed smaps texts, where each sum can be worked out by
// hand, and on the running process, where real pages are mapped, released and read back. The fixed
// texts go through ByOwner and CleanPagesOf, which need no kernel. The live tests skip themselves
// where the kernel offers no account. The text returned here lets a test look at its own mappings
// again after a release, and is empty if the file can't be opened.
std::string ReadThisProcessSmaps() {
  std::ifstream in("/proc/self/smaps");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Three mappings of one library, the heap, two anonymous maps (one with no path at all, one with
// trailing spaces), a stack, the binary, and fields that are not Rss.
constexpr const char* kSmaps =
    "7f0000000000-7f0000100000 r--p 00000000 fe:01 123 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
    "Size:               1024 kB\n"
    "Rss:                 800 kB\n"
    "Pss:                 800 kB\n"
    "7f0000100000-7f0000200000 r-xp 00100000 fe:01 123 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
    "Rss:                1200 kB\n"
    "7f0000200000-7f0000300000 rw-p 00200000 fe:01 123 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
    "Rss:                  40 kB\n"
    "55d000000000-55d000400000 rw-p 00000000 00:00 0                          [heap]\n"
    "Rss:                1500 kB\n"
    "7f1000000000-7f1000100000 rw-p 00000000 00:00 0\n"
    "Rss:                 300 kB\n"
    "7f1000100000-7f1000200000 rw-p 00000000 00:00 0   \n"
    "Rss:                 100 kB\n"
    "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
    "Rss:                  12 kB\n"
    "55c000000000-55c000800000 r-xp 00000000 fe:01 77 /work/build/burgercorner\n"
    "Rss:                 600 kB\n"
    "Swap:                  0 kB\n"
    "VmFlags: rd ex mr mw me\n";

TEST(ResidentMemory, MappingsAddUpByOwnerLargestFirst) {
  // Only Rss lines count, and a mapping's owner is the last part of its path. The library adds up
  // to 800 + 1200 + 40 = 2040 kB, and its Size and Pss lines add nothing. The two maps without a
  // path share [anon]: 300 + 100 = 400 kB, the trailing spaces making no difference.
  const auto owners = ResidentMemory::ByOwner(kSmaps, 10);
  // An assertion, since the lines below index into the result.
  ASSERT_EQ(owners.size(), 5u);
  EXPECT_EQ(owners[0].name, "libLLVM-15.so.1");
  EXPECT_EQ(owners[0].bytes, 2040u * 1024);
  EXPECT_EQ(owners[1].name, "[heap]");
  EXPECT_EQ(owners[2].name, "burgercorner");
  EXPECT_EQ(owners[3].name, "[anon]");
  EXPECT_EQ(owners[3].bytes, 400u * 1024);
  EXPECT_EQ(owners[4].name, "[stack]");

  // The limit cuts the list after sorting, so the two largest remain. Sizes are shown in units of
  // 1024 * 1024 bytes with one decimal: 2040 kB is 1.99, printed as 2.0, and 1500 kB is 1.46,
  // printed as 1.5.
  const auto top = ResidentMemory::ByOwner(kSmaps, 2);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(ResidentMemory::Describe(top), "libLLVM-15.so.1 2.0 MB, [heap] 1.5 MB");
  EXPECT_TRUE(ResidentMemory::ByOwner("", 5).empty());
  EXPECT_TRUE(ResidentMemory::ByOwner("Rss: 100 kB\nnot a mapping\n", 5).empty()) << "fields before any mapping";
}

TEST(ResidentMemory, ThisProcessIsReadFromTheKernel) {
  // A high limit, so that the sum below is not cut down to a few owners.
  const auto owners = ResidentMemory::OfThisProcess(100);
  if (owners.empty()) GTEST_SKIP() << "the kernel gives no per-mapping account here";
  size_t total = 0;
  for (const auto& o : owners) total += o.bytes;
  EXPECT_GT(total, 1024u * 1024) << "a running test holds more than a megabyte";
}

// The mappings of one file as the kernel tells them: code, constants, constants that relocation
// wrote to, writable data, one swapped out, and the same kinds for another file.
constexpr const char* kDriverSmaps =
    "7f0000000000-7f0000100000 r--p 00000000 fe:01 123 /usr/lib/libLLVM-15.so.1\n"
    "Rss:                 800 kB\n"
    "Private_Dirty:         0 kB\n"
    "Anonymous:             0 kB\n"
    "7f0000100000-7f0000300000 r-xp 00100000 fe:01 123 /usr/lib/libLLVM-15.so.1\n"
    "Rss:                1200 kB\n"
    "Shared_Dirty:          0 kB\n"
    "Private_Dirty:         0 kB\n"
    "SwapPss:               0 kB\n"
    "7f0000300000-7f0000380000 r--p 00300000 fe:01 123 /usr/lib/libLLVM-15.so.1\n"
    "Rss:                 512 kB\n"
    "Private_Dirty:       508 kB\n"
    "7f0000380000-7f0000390000 rw-p 00380000 fe:01 123 /usr/lib/libLLVM-15.so.1\n"
    "Rss:                  40 kB\n"
    "7f0000390000-7f00003a0000 r-xp 00390000 fe:01 123 /usr/lib/libLLVM-15.so.1\n"
    "Rss:                  16 kB\n"
    "Swap:                  4 kB\n"
    "7f00003a0000-7f00003b0000 r-xp 003a0000 fe:01 123 /usr/lib/libLLVM-15.so.1\n"
    "Rss:                   0 kB\n"
    "7f0001000000-7f0001100000 r-xp 00000000 fe:01 124 /usr/lib/libc.so.6\n"
    "Rss:                 900 kB\n"
    "7f0002000000-7f0002100000 r-xp 00000000 00:00 0\n"
    "Rss:                 100 kB\n";

TEST(ResidentMemory, OnlyReadOnlyPagesOfTheFileThatHoldNothingOfTheirOwnAreLetGo) {
  // The name matches as part of the path. Of the six library maps, the third has 508 kB of private
  // dirty pages, the fourth is writable, the fifth has 4 kB in swap and the sixth has nothing
  // resident, which leaves the first two.
  const auto ranges = ResidentMemory::CleanPagesOf(kDriverSmaps, "libLLVM");
  ASSERT_EQ(ranges.size(), 2u) << "relocated constants, writable data, swapped pages and empty maps stay";
  EXPECT_EQ(ranges[0].start, 0x7f0000000000u);
  // The first range ends where the second begins, yet they stay two entries: neighbours are not
  // merged.
  EXPECT_EQ(ranges[0].end, 0x7f0000100000u);
  // This is the Rss figure in bytes, not the length of the range, which is 1024 kB here.
  EXPECT_EQ(ranges[0].resident, 800u * 1024);
  EXPECT_EQ(ranges[1].start, 0x7f0000100000u);
  EXPECT_EQ(ranges[1].resident, 1200u * 1024);
  EXPECT_EQ(ResidentMemory::CleanPagesOf(kDriverSmaps, "libc.so").size(), 1u);
  EXPECT_TRUE(ResidentMemory::CleanPagesOf(kDriverSmaps, "").empty()) << "an anonymous map is nobody's file";
  EXPECT_TRUE(ResidentMemory::CleanPagesOf(kDriverSmaps, "libGL").empty());
}

// A file of our own mapped read-only and read through: its pages go and come back the same, while a
// private copy written to and then made read-only keeps what was written.
TEST(ResidentMemory, PagesLetGoComeBackFromTheFileAndWrittenOnesAreKept) {
  // The process id keeps parallel runs apart and makes the name specific enough to select only
  // this file's mappings.
  const std::string name = "bc_clean_pages_" + std::to_string(getpid());
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t size = 64 * page;
  std::vector<char> bytes(size);
  // The i * 7 part repeats every 256 bytes, so alone it would make the pages identical. Adding the
  // page number makes them differ, and a page read back from the wrong offset would be noticed.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / page) & 0xff);
  // The temporary stream is flushed and closed at the end of this statement, before the file is
  // opened again.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Written back, as an installed library is: the kernel counts pages not yet on disk as dirty.
  ASSERT_EQ(fsync(fileno(f)), 0);
  void* clean = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(f), 0);
  void* written = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fileno(f), 0);
  // Mappings outlive the descriptor they were made from.
  std::fclose(f);
  ASSERT_NE(clean, MAP_FAILED);
  ASSERT_NE(written, MAP_FAILED);
  // Writing to a private map copies that page; the change stays in memory and doesn't reach the
  // file.
  static_cast<char*>(written)[3 * page] = 'W';
  // Now both maps are read-only, so permissions no longer tell them apart and only the dirty page
  // does.
  ASSERT_EQ(mprotect(written, size, PROT_READ), 0);
  // Reading one byte of each page brings it into memory. The volatile sum stops the compiler from
  // dropping the loop.
  volatile size_t sum = 0;
  for (size_t i = 0; i < size; i += page) sum = sum + static_cast<unsigned char>(static_cast<const char*>(clean)[i]);

  const size_t released = ResidentMemory::ReleaseCleanPagesOf(name);
  if (released == 0 && ResidentMemory::OfThisProcess(1).empty()) GTEST_SKIP() << "no per-mapping account here";
  // Exactly one map's worth: the written map is left out whole, including its 63 untouched pages.
  EXPECT_EQ(released, size) << "the clean map was wholly resident";
  // Has to come before the memcmp, which reads the pages and makes them resident again.
  EXPECT_TRUE(ResidentMemory::CleanPagesOf(ReadThisProcessSmaps(), name).empty()) << "nothing of it resident now";
  EXPECT_EQ(std::memcmp(clean, bytes.data(), size), 0) << "read back from the file";
  EXPECT_EQ(static_cast<const char*>(written)[3 * page], 'W') << "the written copy was left alone";
  munmap(clean, size);
  munmap(written, size);
  std::filesystem::remove(path);
}

}  // namespace
