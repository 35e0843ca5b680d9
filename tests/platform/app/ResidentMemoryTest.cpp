// Resident memory by owner, from the kernel's per-mapping account.
#include "platform/app/ResidentMemory.h"

#include <gtest/gtest.h>

using engine::ResidentMemory;

namespace {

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
  const auto owners = ResidentMemory::ByOwner(kSmaps, 10);
  ASSERT_EQ(owners.size(), 5u);
  EXPECT_EQ(owners[0].name, "libLLVM-15.so.1");
  EXPECT_EQ(owners[0].bytes, 2040u * 1024);
  EXPECT_EQ(owners[1].name, "[heap]");
  EXPECT_EQ(owners[2].name, "burgercorner");
  EXPECT_EQ(owners[3].name, "[anon]");
  EXPECT_EQ(owners[3].bytes, 400u * 1024);
  EXPECT_EQ(owners[4].name, "[stack]");

  const auto top = ResidentMemory::ByOwner(kSmaps, 2);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(ResidentMemory::Describe(top), "libLLVM-15.so.1 2.0 MB, [heap] 1.5 MB");
  EXPECT_TRUE(ResidentMemory::ByOwner("", 5).empty());
  EXPECT_TRUE(ResidentMemory::ByOwner("Rss: 100 kB\nnot a mapping\n", 5).empty()) << "fields before any mapping";
}

TEST(ResidentMemory, ThisProcessIsReadFromTheKernel) {
  const auto owners = ResidentMemory::OfThisProcess(100);
  if (owners.empty()) GTEST_SKIP() << "the kernel gives no per-mapping account here";
  size_t total = 0;
  for (const auto& o : owners) total += o.bytes;
  EXPECT_GT(total, 1024u * 1024) << "a running test holds more than a megabyte";
}

}  // namespace
