// The game binary started as a player or a script starts it: every way a start can go wrong ends
// with a message and a non-zero status instead of an empty, invisible or endless run.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

class Startup : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the folder's real name
    // is known only after the call.
    std::string pattern = (fs::temp_directory_path() / "bc-startup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(fs::exists(game_)) << game_ << " is not built";
  }
  void TearDown() override {
    // The error_code form keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the game from inside the temporary folder with `env` in front (e.g. "-u HOME"); a run that
  // does not end on its own is stopped by `timeout` and shows as status 124.
  Outcome Game(const std::string& env, const std::string& args) {
    const fs::path err = dir_ / "stderr.txt";
    // The cd makes any relative path the game might write to land in the temporary folder, where
    // the tests look for strays. Standard output is dropped; only the error stream is kept for the
    // checks.
    const std::string command = "cd '" + dir_.string() + "' && env " + env + " timeout 120 '" + game_.string() +
                                "' " + args + " >/dev/null 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    run.err = ss.str();
    return run;
  }
  // Quoted for the shell, since the result is pasted into the command line.
  std::string DataDir() const { return "--data-dir '" + (dir_ / "data").string() + "'"; }

  fs::path dir_;
  fs::path game_ = fs::path(BC_BINARY_DIR) / "burgercorner";
};

TEST_F(Startup, RequestsThatCannotWorkExitWithAReason) {
  struct Case {
    const char* what;
    std::string env;
    std::string args;
    int status;
    std::string message;
  };
  // 1e-300 is above zero as a double but far below the smallest float (about 1.4e-45), so it
  // becomes 0 when narrowed. The screenshot is set for 1 while the run ends at 0.2.
  const Case cases[] = {
      {"no display and no flags", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", DataDir() + " --frames 3", 2,
       "no display found"},
      {"no HOME", "-u HOME -u XDG_DATA_HOME", "--headless --frames 3", 1, "pass --data-dir"},
      {"a relative XDG_DATA_HOME and no HOME", "-u HOME XDG_DATA_HOME=rel", "--headless --frames 3", 1,
       "pass --data-dir"},
      {"a frame time that is 0 as a float", "", DataDir() + " --headless --dt 1e-300 --seconds 1", 2,
       "bad value for --dt"},
      {"a screenshot after the end of the run", "", DataDir() + " --offscreen --seconds 0.2 --screenshot 1:" +
                                                        (dir_ / "late.png").string(),
       1, "no screenshot taken for " + (dir_ / "late.png").string()},
  };
  for (const Case& c : cases) {
    const Outcome run = Game(c.env, c.args);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
  }
  // A fallback to a relative path would have left its folder here, because each run starts inside
  // dir_.
  EXPECT_FALSE(fs::exists(dir_ / "burgercorner-data")) << "no data folder in the current directory";
  EXPECT_FALSE(fs::exists(dir_ / "rel"));
  EXPECT_FALSE(fs::exists(dir_ / "late.png"));

  // And with HOME missing, --data-dir is the way out.
  EXPECT_EQ(Game("-u HOME -u XDG_DATA_HOME", DataDir() + " --headless --frames 3").status, 0);
}

TEST_F(Startup, AFirstSceneThatCannotBeLoadedEndsTheRun) {
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets / "scenes");
  // The cases are a file cut off in the middle of its list, a file of zero length, and no file at
  // all, marked by the null text.
  const std::pair<const char*, const char*> cases[] = {
      {"broken", "{\"scene\": \"Start\", \"objects\": ["},
      {"empty", ""},
      {"missing", nullptr},
  };
  for (const auto& [what, text] : cases) {
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the game starts.
    std::ofstream(assets / "scenes" / "build.json") << "[\"Start\"]";
    // Removes what the previous case wrote; otherwise "missing" would find the empty file of the
    // case before it.
    fs::remove(assets / "scenes" / "Start.scene");
    if (text) std::ofstream(assets / "scenes" / "Start.scene") << text;
    const Outcome run = Game("BC_ASSETS_DIR='" + assets.string() + "'", DataDir() + " --headless --seconds 5");
    EXPECT_EQ(run.status, 1) << what << ": " << run.err;
    EXPECT_NE(run.err.find("burgercorner: the first scene \"Start\" could not be loaded"), std::string::npos)
        << what << ": " << run.err;
    EXPECT_NE(run.err.find("scenes/Start.scene"), std::string::npos) << what << ": the file is named";
  }
}

TEST_F(Startup, ASecondInstanceOnTheDataFolderSaysSoAndRunsInMemory) {
  const fs::path data = dir_ / "data";
  // Forked here instead of run through Game, which would block until the end and not give the
  // process id that the second instance's message must contain. execl keeps the id, so `first` is
  // the game itself.
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(game_.c_str(), game_.c_str(), "--headless", "--data-dir", data.c_str(), "--seconds", "100000",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Waits (at most a minute) until the first instance holds the folder's lock.
  bool held = false;
  // 600 tries with 0.1 s between them make the minute. The lock file may not exist yet, in which
  // case the open fails and the loop tries again.
  for (int i = 0; i < 600 && !held; ++i) {
    const int fd = ::open((data / "burgercorner.lock").c_str(), O_RDONLY);
    if (fd >= 0) {
      struct flock probe {};
      // F_GETLK takes no lock: it reports one that would conflict with a read lock, or sets l_type
      // to F_UNLCK if there is none. Asking about a read lock fits the read-only descriptor.
      probe.l_type = F_RDLCK;
      probe.l_whence = SEEK_SET;
      held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
      ::close(fd);
    }
    if (!held) ::usleep(100000);
  }
  ASSERT_TRUE(held) << "the first instance never took the data folder";
  // Has to run while the first instance is alive and holding the lock, so the kill comes only
  // afterwards.
  const Outcome second = Game("", DataDir() + " --headless --frames 3");
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find("another instance (process " + std::to_string(first) + ") is using the data folder"),
            std::string::npos)
      << second.err;
  EXPECT_NE(second.err.find("keeps its progress in memory only"), std::string::npos) << second.err;
}

}  // namespace
