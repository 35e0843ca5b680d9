// The data folder's file primitives on real files in a temporary folder: links planted at the
// temporary or the target name, FIFOs, sockets and devices where a file should be, the folder lock
// between two processes, damaged files moved aside without ever replacing one, and the XDG rules.
#include "platform/files/PersistentData.h"

#include "platform/files/TerminalText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::PersistentData;
using engine::TerminalText;
using ReadStatus = PersistentData::ReadStatus;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `body` in a child process, killed after `seconds` if it has not finished (so a read that
// blocks fails the test instead of hanging the suite). The child's exit status, or -signal.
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

// Environment variables set for one test and put back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class PersistentDataTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bc-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    PersistentData::SetPath(folder_);
  }
  void TearDown() override {
    PersistentData::SetPath(folder_ + "/elsewhere");  // lets go of the lock before removing
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.insert(e.path().filename().string());
    return names;
  }
  std::string folder_;
};

TEST_F(PersistentDataTest, APlantedLinkIsNeverWrittenThrough) {
  const std::string victim = folder_ + "/victim.txt";
  const std::string path = folder_ + "/prefs.bin";
  WriteAll(victim, "precious");
  // At the name the temporary file used to have, and at the target itself.
  fs::create_symlink(victim, path + ".tmp");
  std::string error;
  ASSERT_TRUE(PersistentData::WriteFileAtomically(path, "new", &error)) << error;
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_TRUE(fs::is_symlink(path + ".tmp")) << "left alone";
  EXPECT_EQ(ReadAll(victim), "precious");

  const std::string linked = folder_ + "/Tamsel.Data";
  fs::create_symlink(victim, linked);
  EXPECT_FALSE(PersistentData::WriteFileAtomically(linked, "new", &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_EQ(ReadAll(victim), "precious");

  // Nothing half-written stays behind, whichever way the writes went.
  EXPECT_EQ(Names(), (std::set<std::string>{"prefs.bin", "prefs.bin.tmp", "Tamsel.Data", "victim.txt"}));
}

TEST_F(PersistentDataTest, ReadsOnlyRegularFilesAndNeverBlocks) {
  WriteAll(folder_ + "/good", "bytes");
  WriteAll(folder_ + "/big", std::string(100, 'x'));
  ASSERT_EQ(::mkfifo((folder_ + "/fifo").c_str(), 0644), 0);
  fs::create_directory(folder_ + "/dir");
  fs::create_symlink(folder_ + "/good", folder_ + "/link");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder_ + "/sock";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string path;
    ReadStatus status;
  };
  const Case cases[] = {
      {folder_ + "/good", ReadStatus::Ok},
      {folder_ + "/missing", ReadStatus::Missing},
      {folder_ + "/missing/below", ReadStatus::Missing},
      {folder_ + "/big", ReadStatus::TooLarge},
      {folder_ + "/fifo", ReadStatus::NotRegular},
      {folder_ + "/dir", ReadStatus::NotRegular},
      {folder_ + "/link", ReadStatus::NotRegular},
      {folder_ + "/sock", ReadStatus::NotRegular},
      {"/dev/null", ReadStatus::NotRegular},
      // A regular file that fails to read (EIO at offset 0): not damage.
      {"/proc/self/mem", ReadStatus::Failed},
  };
  for (const Case& c : cases) {
    const int status = InChild(10, [&] {
      std::string bytes;
      const auto result = PersistentData::Read(c.path, bytes, 50);
      if (result.status != c.status) return 1;
      if (result.ok() ? bytes != "bytes" : (!bytes.empty() || result.error.empty())) return 2;
      return 0;
    });
    EXPECT_EQ(status, 0) << c.path << (status == -SIGALRM ? ": the read blocked" : "");
  }
  ::close(sock);
}

TEST_F(PersistentDataTest, OnlyOneProcessHoldsTheFolderAndADeadHolderFreesIt) {
  ASSERT_TRUE(PersistentData::Writable()) << PersistentData::Problem();
  const std::string folder = folder_;
  // A forked child is its own instance: the parent's lock is not its own.
  EXPECT_EQ(InChild(10, [&] {
              PersistentData::SetPath(folder);
              if (PersistentData::Writable()) return 1;
              const std::string problem = PersistentData::Problem();
              if (problem.find("another instance (process " + std::to_string(::getppid()) + ")") == std::string::npos)
                return 2;
              return PersistentData::Path() == folder ? 0 : 3;  // it still reads the folder
            }),
            0);

  // Once the holder lets go (or dies), the next one takes over.
  PersistentData::SetPath(folder_ + "/elsewhere");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    PersistentData::SetPath(folder);
    const char ok = PersistentData::Writable() ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  PersistentData::SetPath(folder_);
  EXPECT_FALSE(PersistentData::Writable());
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  PersistentData::SetPath(folder_);
  EXPECT_TRUE(PersistentData::Writable()) << PersistentData::Problem();
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(PersistentDataTest, TemporaryFilesOfAKilledWriterAreClearedByTheNextHolder) {
  WriteAll(folder_ + "/prefs.bin.tmp-0badf00d", "half");
  WriteAll(folder_ + "/notes.tmp-keep", "mine");  // not our pattern
  PersistentData::SetPath(folder_ + "/elsewhere");
  PersistentData::SetPath(folder_);
  ASSERT_TRUE(PersistentData::Writable());
  EXPECT_FALSE(fs::exists(folder_ + "/prefs.bin.tmp-0badf00d"));
  EXPECT_TRUE(fs::exists(folder_ + "/notes.tmp-keep"));
}

TEST_F(PersistentDataTest, MovingAsideNeverReplacesAnEarlierDamagedFile) {
  const std::string path = folder_ + "/prefs.bin";
  for (int n = 1; n < 1000; ++n) WriteAll(path + ".bad-" + std::to_string(n), "old " + std::to_string(n));
  WriteAll(path, "first");
  const std::string first = PersistentData::MoveAside(path);
  WriteAll(path, "second");
  const std::string second = PersistentData::MoveAside(path);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(path + ".bad-20", 0), 0u) << first << " is time-stamped";
  EXPECT_EQ(ReadAll(first), "first");
  EXPECT_EQ(ReadAll(second), "second");
  EXPECT_EQ(ReadAll(path + ".bad-999"), "old 999");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(PersistentDataTest, TheFolderFollowsTheXdgRules) {
  const std::string home = folder_ + "/home";
  const std::string xdgHome = folder_ + "/xdg";
  struct Case {
    const char* what;
    const char* xdg;
    const char* home;
    std::string expected;  // empty: no folder
  };
  const Case cases[] = {
      {"absolute XDG_DATA_HOME", xdgHome.c_str(), home.c_str(), xdgHome + "/burgercorner"},
      {"relative XDG_DATA_HOME is ignored", "rel/xdg", home.c_str(), home + "/.local/share/burgercorner"},
      {"empty XDG_DATA_HOME", "", home.c_str(), home + "/.local/share/burgercorner"},
      {"no HOME", nullptr, nullptr, ""},
      {"relative HOME", nullptr, "relative/home", ""},
      {"no HOME but an absolute XDG_DATA_HOME", xdgHome.c_str(), nullptr, xdgHome + "/burgercorner"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv homeVar("HOME", c.home);
    // In a child, so that the relative cases can never create a folder in the test's own one.
    const int status = InChild(10, [&] {
      if (::chdir(folder_.c_str()) != 0) return 3;
      PersistentData::SetPath("");
      const std::string& path = PersistentData::Path();
      if (path != c.expected) return 1;
      if (c.expected.empty() && PersistentData::Problem().find("--data-dir") == std::string::npos) return 2;
      return 0;
    });
    EXPECT_EQ(status, 0) << c.what;
  }
  EXPECT_FALSE(fs::exists(folder_ + "/burgercorner-data")) << "never a folder in the current directory";
  EXPECT_FALSE(fs::exists(folder_ + "/rel"));
}

TEST(TerminalText, KeepsTextAndEscapesWhatATerminalWouldObey) {
  const std::pair<std::string, std::string> cases[] = {
      {"Level1", "Level1"},
      {"Уровень 关卡 🍔", "Уровень 关卡 🍔"},
      {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
      {"two\nlines\r", "two\\x0Alines\\x0D"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"\xC2\x9B" "31m", "\\xC2\\x9B31m"},  // the one-byte CSI of C1, in UTF-8
      {"\xFF\xC3", "\\xFF\\xC3"},
      {"back\\slash", "back\\\\slash"},
      {"\x7f", "\\x7F"},
  };
  for (const auto& [raw, escaped] : cases) EXPECT_EQ(TerminalText::Escape(raw), escaped) << escaped;
}

}  // namespace
