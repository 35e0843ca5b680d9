// The preference store: defaults, exact keys, write-through, damaged files, and surviving SIGKILL.
#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PersistentData;
using engine::PlayerPrefs;
using engine::PrefsFile;

namespace {

std::string U32(uint32_t v) {
  std::string out;
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((v >> shift) & 0xFFu));
  }
  return out;
}

std::string Entry(const std::string& key, int32_t value) {
  return U32(static_cast<uint32_t>(key.size())) + key + U32(static_cast<uint32_t>(value));
}

// A file built by hand, with a correct checksum over whatever it holds.
std::string Forge(uint32_t count, const std::string& entries, uint32_t version = PrefsFile::kVersion) {
  std::string bytes = "BCPF" + U32(version) + U32(count) + entries;
  return bytes + U32(PrefsFile::Checksum(bytes));
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int ErrorsMentioning(const std::string& text) {
  int n = 0;
  for (const auto& line : Log::Captured()) {
    if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) {
      ++n;
    }
  }
  return n;
}

std::vector<std::string> MovedAside(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.find(".bad-") != std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

class PlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bc-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    PersistentData::SetPath(folder_);
    PlayerPrefs::Reload();
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  std::string folder_;
};

TEST_F(PlayerPrefsTest, AbsentKeysReadTheirDefaultUntilWritten) {
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Volume", 1), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Volume"));
  EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath())) << "reading must not create the file";

  PlayerPrefs::SetInt("Volume", 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("Volume"));
  EXPECT_EQ(PlayerPrefs::GetInt("Volume", 1), 0) << "a stored 0 is a value, not an absent key";
  PlayerPrefs::Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("Volume"));
  EXPECT_EQ(PlayerPrefs::GetInt("Volume", 1), 0);
}

TEST_F(PlayerPrefsTest, KeysMatchOnlyWithTheSameCase) {
  PlayerPrefs::SetInt("Cash", 100);
  PlayerPrefs::SetInt("cash", -5);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("cash"), -5);
  EXPECT_EQ(PlayerPrefs::GetInt("CASH", 7), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("CASH"));
}

TEST_F(PlayerPrefsTest, OddKeysAndExtremeValuesSurviveAReload) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"Cash", INT32_MAX},
      {"UnlockLevel", INT32_MIN},
      {"Activity", -1},
      {"", 42},
      {" ", 43},
      {"Cash ", 44},  // differs from "Cash" only by a trailing space
      {"a", 1},
      {"ab", 2},  // a prefix of another key must not bleed into it
      {"key=value", 3},
      {"Volume=1\nCash=999", 4},  // looks like a line-based file's contents
      {"tab\there\r\n", 5},
      {std::string("nul\0inside", 10), 6},
      {std::string("nul\0", 4), 7},
      {"Kasse \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8D\x94", 8},  // UTF-8: euro sign, CJK, emoji
      {std::string("\xFF\xFE\x80", 3), 9},                                  // not valid UTF-8 at all
      {std::string(5000, 'k'), -123456789},
  };
  PlayerPrefs::SetInt("Activity", 77);  // overwritten below: the last write wins
  for (const auto& [key, value] : cases) {
    PlayerPrefs::SetInt(key, value);
  }

  PlayerPrefs::Reload();
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(testing::PrintToString(key));
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
    EXPECT_EQ(PlayerPrefs::GetInt(key, 1000), value);
  }
  EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Volume"));
  EXPECT_EQ(ErrorsMentioning("PlayerPrefs"), 0);
}

TEST_F(PlayerPrefsTest, FileLayoutIsLittleEndianLengthPrefixedAndSorted) {
  // Pinned so that a change of layout is a deliberate version bump, not an accident that makes every
  // player's existing store read as damaged.
  PlayerPrefs::SetInt("Volume", 1);
  PlayerPrefs::SetInt("Cash", -2);
  EXPECT_EQ(ReadAll(PlayerPrefs::FilePath()), Forge(2, Entry("Cash", -2) + Entry("Volume", 1)));
  EXPECT_EQ(PrefsFile::Checksum("123456789"), 0xCBF43926u);  // the standard CRC-32 check value
}

TEST_F(PlayerPrefsTest, ChangingTheDataFolderSwitchesStoresWithoutReload) {
  PlayerPrefs::SetInt("Cash", 100);
  const std::string other = folder_ + "/other";
  PersistentData::SetPath(other);
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 0);
  PlayerPrefs::SetInt("Cash", 5);
  EXPECT_TRUE(fs::exists(other + "/" + std::string(PlayerPrefs::kFileName)));

  // Back in the first folder the value comes from its file, since memory was dropped on the switch.
  PersistentData::SetPath(folder_);
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 100);
}

TEST_F(PlayerPrefsTest, AnUnchangedValueIsNotWrittenAgain) {
  PlayerPrefs::SetInt("Cash", 100);
  ASSERT_TRUE(fs::remove(PlayerPrefs::FilePath()));
  PlayerPrefs::SetInt("Cash", 100);
  EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath()));

  PlayerPrefs::SetInt("Cash", 101);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 101);
}

TEST_F(PlayerPrefsTest, AFailedWriteIsReportedOnceAndRetriedByTheNextSet) {
  // A directory where the temporary file goes makes every write fail, even for root.
  const std::string blocker = PlayerPrefs::FilePath() + ".tmp";
  ASSERT_TRUE(fs::create_directory(blocker));
  PlayerPrefs::SetInt("Cash", 100);
  PlayerPrefs::SetInt("Cash", 200);
  PlayerPrefs::SetInt("Volume", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 200) << "the game keeps playing with the value it set";
  EXPECT_EQ(ErrorsMentioning("could not write " + PlayerPrefs::FilePath()), 1);

  fs::remove(blocker);
  PlayerPrefs::SetInt("Cash", 200);  // same as memory, but the disk never got it
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 200);
  EXPECT_EQ(PlayerPrefs::GetInt("Volume"), 1);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

TEST_F(PlayerPrefsTest, DamagedOrForeignFilesAreReportedOnceMovedAsideAndTheStoreStartsEmpty) {
  const std::string valid = Forge(2, Entry("Cash", 100) + Entry("Volume", 1));
  ASSERT_EQ(valid, PrefsFile::Encode({{"Cash", 100}, {"Volume", 1}})) << "the forger must match the writer";
  std::string flipped = valid;
  flipped[20] ^= 0x01;  // one bit of the first key
  std::string badMagic = valid;
  badMagic[0] = 'X';

  const std::vector<DamagedCase> cases = {
      {"empty", "", "empty"},
      {"text file", "Cash=100\nVolume=1\n", "bad magic"},
      {"bad magic", badMagic, "bad magic"},
      {"cut inside the magic", "BC", "truncated"},
      {"cut inside the header", valid.substr(0, 10), "truncated"},
      {"cut before the checksum", valid.substr(0, valid.size() - 3), "bad checksum"},
      {"flipped bit", flipped, "bad checksum"},
      {"trailing garbage", valid + "xyz", "bad checksum"},
      {"all zeros", std::string(64, '\0'), "bad magic"},
      {"newer version", Forge(2, Entry("Cash", 100) + Entry("Volume", 1), 2), "unsupported version 2"},
      // Checksums that match but contents Encode never writes:
      {"count beyond the file", Forge(3, Entry("Cash", 100) + Entry("Volume", 1)), "truncated entry"},
      {"absurd count", Forge(0xFFFFFFFFu, Entry("Cash", 100)), "entry count"},
      {"key past the end", Forge(1, U32(0xFFFFFFF0u) + "Cash" + U32(100)), "key runs past"},
      {"duplicate key", Forge(2, Entry("Cash", 100) + Entry("Cash", 200)), "duplicate key"},
      {"bytes after the last entry", Forge(1, Entry("Cash", 100) + "zz"), "trailing bytes"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const DamagedCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // Each case in its own folder; the store picks the folder change up by itself.
    const std::string folder = folder_ + "/case" + std::to_string(i);
    fs::create_directories(folder);
    const std::string path = folder + "/" + std::string(PlayerPrefs::kFileName);
    WriteAll(path, c.bytes);
    Log::StartCapture();
    PersistentData::SetPath(folder);

    EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), -1);
    EXPECT_EQ(ErrorsMentioning(path), 1);
    EXPECT_EQ(ErrorsMentioning(c.reason), 1);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadAll(path + ".bad-1"), c.bytes) << "the damaged file is kept as it was";

    // The store works on from empty, and the damage is not reported again.
    PlayerPrefs::SetInt("Cash", 7);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 7);
    EXPECT_EQ(ErrorsMentioning("PlayerPrefs"), 1);
  }
}

// A child process raises a counter under two keys as fast as it can and is SIGKILLed at a random
// moment, usually in the middle of a write. Whatever instant the kill lands on, the parent must read
// back a whole store holding a value the child wrote: no older than the last write the child
// confirmed, at most one newer, and both keys from the same consistent state.
TEST_F(PlayerPrefsTest, SurvivesBeingKilledAtRandomMomentsWhileWriting) {
  constexpr int kRounds = 200;
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  int roundsWithProgress = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PlayerPrefs::Reload();
    const int32_t start = PlayerPrefs::GetInt("Cash");
    // The last kill may have landed between the two keys; even them up so "confirmed" covers both.
    PlayerPrefs::SetInt("Mirror", -start);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      for (int32_t v = start + 1;; ++v) {
        PlayerPrefs::SetInt("Cash", v);
        PlayerPrefs::SetInt("Mirror", -v);
        if (::write(pipeFds[1], &v, sizeof v) != sizeof v) {
          ::_exit(1);
        }
      }
    }
    ::close(pipeFds[1]);
    // Every other round waits for the child's first confirmed write before the random delay, so
    // a loaded machine that is slow to schedule the child still sees kills in the middle of
    // writing; the rounds in between may kill it before it has written at all.
    int32_t confirmed = start;
    int32_t v = 0;
    if (round % 2 == 0 && ::read(pipeFds[0], &v, sizeof v) == sizeof v) confirmed = v;
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die by the kill";

    // Writes to a pipe of at most PIPE_BUF bytes are atomic, so every read value is whole.
    while (::read(pipeFds[0], &v, sizeof v) == sizeof v) {
      confirmed = v;
    }
    ::close(pipeFds[0]);

    Log::StartCapture();
    PlayerPrefs::Reload();
    const int32_t cash = PlayerPrefs::GetInt("Cash");
    const int32_t mirror = PlayerPrefs::GetInt("Mirror");
    ASSERT_EQ(ErrorsMentioning("PlayerPrefs"), 0);
    ASSERT_GE(cash, confirmed);
    ASSERT_LE(cash, confirmed + 1);
    // "Mirror" is written after "Cash": it is -cash, or one step behind.
    ASSERT_TRUE(mirror == -cash || mirror == -(cash - 1)) << "cash " << cash << ", mirror " << mirror;
    ASSERT_GE(mirror, -(confirmed + 1));
    ASSERT_LE(mirror, -confirmed);
    if (cash > start) {
      ++roundsWithProgress;
    }
  }
  EXPECT_TRUE(MovedAside(folder_).empty());
  // Guards against a test that never lets the child write (and so proves nothing).
  EXPECT_GE(roundsWithProgress, kRounds / 2);
}

}  // namespace
