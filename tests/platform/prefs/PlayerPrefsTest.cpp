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
#include <functional>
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
  // A directory where the file goes makes every write fail, even for root (it is never replaced).
  ASSERT_EQ(PlayerPrefs::GetInt("Cash"), 0);
  const std::string blocker = PlayerPrefs::FilePath();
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

// Runs `body` in a child process that is killed after `seconds` (a read that blocks fails the test
// instead of hanging the suite); returns its exit status, or -signal.
int InChild(unsigned seconds, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST_F(PlayerPrefsTest, SomethingOtherThanAFileAtThePathIsMovedAsideWithoutBlocking) {
  const std::string path = PlayerPrefs::FilePath();
  const std::string victim = folder_ + "/victim";
  WriteAll(victim, Forge(1, Entry("Cash", 999)));
  const auto plantFifo = [&] { return ::mkfifo(path.c_str(), 0644) == 0; };
  const auto plantLink = [&] { return ::symlink(victim.c_str(), path.c_str()) == 0; };
  for (const auto& [what, plant] : {std::pair{"a FIFO", std::function<bool()>(plantFifo)},
                                    std::pair{"a link", std::function<bool()>(plantLink)}}) {
    SCOPED_TRACE(what);
    for (const auto& e : fs::directory_iterator(folder_)) {
      if (e.path().filename().string().rfind("prefs.bin", 0) == 0) fs::remove(e.path());
    }
    ASSERT_TRUE(plant());
    const int status = InChild(10, [&] {
      Log::StartCapture();
      PlayerPrefs::Reload();
      if (PlayerPrefs::HasKey("Cash")) return 1;  // never read through the link either
      if (ErrorsMentioning("not a regular file") != 1) return 2;
      PlayerPrefs::SetInt("Cash", 5);
      return 0;
    });
    EXPECT_EQ(status, 0) << (status == -SIGALRM ? "the load blocked" : "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "the child's write made a real file";
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path + ".bad-1"))) << "what was there is kept, moved aside";
    EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".bad-1")));
    EXPECT_EQ(ReadAll(victim), Forge(1, Entry("Cash", 999)));
  }
}

TEST_F(PlayerPrefsTest, ADamagedFileFallsBackToTheLastGoodCopy) {
  PlayerPrefs::SetInt("Cash", 100);
  PlayerPrefs::SetInt("Cash", 200);  // the file with 100 becomes the .bak
  const std::string path = PlayerPrefs::FilePath();
  EXPECT_EQ(ReadAll(path + ".bak"), Forge(1, Entry("Cash", 100)));
  WriteAll(path, "scribbled");
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 100) << "the last good copy beats the defaults";
  EXPECT_EQ(ErrorsMentioning("using the last good copy"), 1);
  EXPECT_EQ(ReadAll(path + ".bad-1"), "scribbled");

  // A damaged file never becomes the backup: the next write leaves the good .bak alone.
  PlayerPrefs::SetInt("Cash", 300);
  EXPECT_EQ(ReadAll(path + ".bak"), Forge(1, Entry("Cash", 100)));
  PlayerPrefs::SetInt("Cash", 400);
  EXPECT_EQ(ReadAll(path + ".bak"), Forge(1, Entry("Cash", 300)));
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsLeftAloneAndTheRunGoesOnInMemory) {
  // Permission denied for real: a child without root's right to read anything, on a file of mode 0.
  const std::string folder = folder_ + "/locked";
  fs::create_directories(folder);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(folder, fs::perms::all);
  const std::string path = folder + "/" + std::string(PlayerPrefs::kFileName);
  const std::string stored = Forge(2, Entry("Cash", 500) + Entry("Volume", 0));
  WriteAll(path, stored);
  WriteAll(path + ".bak", Forge(1, Entry("Cash", 450)));
  fs::permissions(path, fs::perms::none);
  const int status = InChild(10, [&] {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    Log::StartCapture();
    PersistentData::SetPath(folder);
    if (PlayerPrefs::GetInt("Cash") != 450) return 1;  // from the last good copy, not reset
    if (ErrorsMentioning("Permission denied") != 1) return 2;
    PlayerPrefs::SetInt("Cash", 550);
    if (PlayerPrefs::GetInt("Cash") != 550) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadAll(path), stored) << "not rewritten";
  EXPECT_TRUE(MovedAside(folder).empty()) << "not damage: nothing is moved aside";
}

TEST_F(PlayerPrefsTest, ASecondInstanceOnTheFolderKeepsItsChangesInMemory) {
  PlayerPrefs::SetInt("Cash", 100);
  const std::string before = ReadAll(PlayerPrefs::FilePath());
  const std::string folder = folder_;
  EXPECT_EQ(InChild(10, [&] {
              Log::StartCapture();
              PersistentData::SetPath(folder);  // this process is an instance of its own
              if (PlayerPrefs::GetInt("Cash") != 100) return 1;
              PlayerPrefs::SetInt("Cash", 7);
              PlayerPrefs::SetInt("Volume", 1);
              if (PlayerPrefs::GetInt("Cash") != 7) return 2;
              return ErrorsMentioning("another instance") == 1 ? 0 : 3;
            }),
            0);
  EXPECT_EQ(ReadAll(PlayerPrefs::FilePath()), before);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 100);
}

// Child processes raise a counter under two keys as fast as they can and are SIGKILLed at a random
// moment, usually in the middle of a write. Whatever instant the kill lands on, the parent must read
// back a whole store holding a value a child wrote: no older than the last write confirmed, at most
// one newer, and both keys from the same consistent state. With two writers on one folder, only
// the one holding the folder's lock may write; the other runs on in memory.
struct Writer {
  pid_t pid = -1;
  int pipe = -1;  // carries 'W' or 'M' (writing, memory only), then each confirmed value
  char role = 0;
  int32_t confirmed = 0;
};

Writer StartWriter(const std::string& folder, int32_t start) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    PersistentData::SetPath(folder);  // takes the folder's lock, if nobody else has it
    const char role = PersistentData::Writable() ? 'W' : 'M';
    if (::write(fds[1], &role, 1) != 1) ::_exit(1);
    for (int32_t v = start + 1;; ++v) {
      PlayerPrefs::SetInt("Cash", v);
      PlayerPrefs::SetInt("Mirror", -v);
      if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
    }
  }
  ::close(fds[1]);
  return {child, fds[0], 0, start};
}

// Blocks until the writer has said what it is and confirmed its first value, so that every round
// has something to lose; the kill then lands at a random moment after that.
bool AwaitFirstWrite(Writer& w) {
  return ::read(w.pipe, &w.role, 1) == 1 && ::read(w.pipe, &w.confirmed, sizeof w.confirmed) == sizeof w.confirmed;
}

void KillWriter(Writer& w) {
  ::kill(w.pid, SIGKILL);
  ::waitpid(w.pid, nullptr, 0);
  // Writes to a pipe of at most PIPE_BUF bytes are atomic, so every value read is whole.
  int32_t v = 0;
  while (::read(w.pipe, &v, sizeof v) == sizeof v) w.confirmed = v;
  ::close(w.pipe);
}

TEST_F(PlayerPrefsTest, SurvivesBeingKilledAtRandomMomentsWhileWriting) {
  constexpr int kRounds = 200;
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  // The parent is not an instance on this folder: only the children are.
  PersistentData::SetPath(folder_ + "/parent");

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool twoWriters = round % 2 == 1;
    PersistentData::SetPath(folder_);
    PlayerPrefs::Reload();
    const int32_t start = PlayerPrefs::GetInt("Cash");
    // The last kill may have landed between the two keys; even them up so "confirmed" covers both.
    PlayerPrefs::SetInt("Mirror", -start);
    PersistentData::SetPath(folder_ + "/parent");

    std::vector<Writer> writers;
    writers.push_back(StartWriter(folder_, start));
    if (twoWriters) writers.push_back(StartWriter(folder_, start + 1000000));
    for (Writer& w : writers) ASSERT_TRUE(w.pid > 0 && AwaitFirstWrite(w));
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    int lockHolders = 0;
    int32_t confirmed = start;
    for (Writer& w : writers) {
      KillWriter(w);
      if (w.role == 'W') {
        ++lockHolders;
        confirmed = w.confirmed;
      }
    }
    ASSERT_EQ(lockHolders, 1) << "exactly one process may hold the folder";
    ASSERT_GT(confirmed, start);

    Log::StartCapture();
    PersistentData::SetPath(folder_);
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
    PersistentData::SetPath(folder_ + "/parent");
  }
  EXPECT_TRUE(MovedAside(folder_).empty());
}

}  // namespace
