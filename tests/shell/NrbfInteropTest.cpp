// Save files against a real peer: a small C# program, compiled here with mcs and run under mono,
// reads the files we write with the runtime's binary formatter and checks every field, and writes
// the same records for us to read back. Both sides build each record under the same case name.
#include "shell/GameDataNrbf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Each name is a record that Case() builds here and the peer builds on its side, and both tests
// loop over this list. Case() returns the default record for a name it has no branch for, so a new
// name needs a branch there and a matching one in the peer.
const char* const kCases[] = {"default", "unicode", "extremes", "empty", "nulls", "lengths", "many"};

// Mirrors Case() in tests/shell/mono/SavePeer.cs.
GameData Case(const std::string& name) {
  GameData d;
  // These references point into vectors owned by d. Growing or replacing m_EpisodeData leaves
  // levels dangling, so a branch must finish its edits through levels before it does so.
  auto& levels = *(*d.m_EpisodeData)[0]->m_LevelData;
  auto& weapons = *d.m_WeaponData->m_Weapons;
  if (name == "unicode") {
    levels[0]->LevelSceneName = "Уровень 1";
    levels[1]->LevelSceneName = "关卡二 🍔";
    levels[2]->LevelSceneName = "";
    // The explicit length of 10 keeps the embedded NUL: 3 bytes, the NUL, then 6 more. Without it
    // the string would end at "nul".
    levels[3]->LevelSceneName = std::string("nul\0inside", 10);
    levels[4]->LevelSceneName = std::string(300, 'x');
    (*weapons[0]->Weapon)[1]->Name = "Épée";
    (*weapons[1]->Weapon)[0]->Name = "剣";
  } else if (name == "extremes") {
    d.m_PlayerData->PlayerCoins = INT_MAX;
    d.m_CharacterData->CurrentCharacter = INT_MIN;
    d.CurrentEpisode = -1;
    d.CurrentLevel = INT_MAX;
    d.m_WeaponData->CurrentLightWeapon = INT_MIN;
    d.m_WeaponData->CurrentHeavyWeapon = -1;
    d.m_WeaponData->CurrentRangedWeapon = INT_MAX;
    (*d.m_EpisodeData)[0]->EpisodeTotalLevel = INT_MIN;
  } else if (name == "empty") {
    // emplace() leaves an array that is present with no elements, which must stay distinct from
    // the null arrays of the "nulls" case.
    d.m_EpisodeData.emplace();
    weapons[1]->Weapon.emplace();
  } else if (name == "nulls") {
    d.m_CharacterData.reset();
    (*weapons[0]->Weapon)[2].reset();
    (*weapons[1]->Weapon)[4]->Name.reset();
    // Slots 4 to 6 make a run of three nulls and slot 8 a single one. The binary format folds a
    // run into one counted record but gives a lone null a record of its own, so both forms occur.
    levels[4].reset();
    levels[5].reset();
    levels[6].reset();
    levels[8].reset();
    levels[9]->LevelSceneName.reset();
    EpisodeData noLevels(0, false);
    noLevels.m_LevelData.reset();
    // Three more episodes follow the default one: a null, one whose three level slots are null,
    // and one whose level array is itself null.
    d.m_EpisodeData->push_back(std::nullopt);
    d.m_EpisodeData->push_back(EpisodeData(3, false));
    d.m_EpisodeData->push_back(noLevels);
  } else if (name == "lengths") {
    // String lengths are stored in groups of 7 bits. 127 is the last length that fits one byte and
    // 128 the first that needs two; 16383 is the last for two and 16384 the first for three.
    levels[0]->LevelSceneName = std::string(127, 'a');
    levels[1]->LevelSceneName = std::string(128, 'b');
    levels[2]->LevelSceneName = std::string(16383, 'c');
    levels[3]->LevelSceneName = std::string(16384, 'd');
  } else if (name == "many") {
    auto& episode = (*d.m_EpisodeData)[0];
    // With slots 0 to 19 and 299 filled, slots 20 to 298 form a run of 279 nulls, more than a
    // one-byte count can hold.
    episode = EpisodeData(300, true);
    (*episode->m_LevelData)[299] = LevelData("Last", true);
    for (size_t l = 0; l < 20; ++l) (*episode->m_LevelData)[l] = LevelData("Kitchen", l % 2 == 0);
  }
  return d;
}

// A status of -1 means there is no exit code: the pipe did not open or the command did not exit
// normally.
struct Outcome {
  int status = -1;
  std::string output;
};

// Runs a command through the shell and collects stdout and stderr together. Output is read to its
// end before pclose, so a talkative command cannot block on a full pipe. The redirection is
// appended to the text, so in a compound command it would cover only the last part.
Outcome Shell(const std::string& command) {
  Outcome run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// A file that cannot be opened gives an empty string, which then fails in the decoder.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every name gets a leading space, so the list can be appended straight after the quoted folder
// argument.
std::string CaseList() {
  std::string list;
  for (const char* name : kCases) list += std::string(" ") + name;
  return list;
}

// Compiles the peer once for the suite, into a temporary folder, under the module name our files
// carry: the runtime's formatter finds the record classes through that name.
class NrbfInterop : public testing::Test {
 protected:
  // Cannot fail the tests by itself, so it records what went wrong and SetUp() reports it for each
  // test.
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "bc-interop-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the pattern is a mutable string.
    if (!::mkdtemp(pattern.data())) return;
    folder_ = new fs::path(pattern);
    if (Shell("command -v mcs").status != 0 || Shell("command -v mono").status != 0) {
      setupProblem_ = new std::string(
          "mcs or mono is missing: install mono-mcs, mono-runtime and libmono-corlib4.5-cil (./dev deps)");
      return;
    }
    const std::string_view library = GameDataNrbf::kLibraryName;
    // Keeps the text before the first comma, so a library name of the form "Name, Version=..."
    // gives "Name".
    const std::string module(library.substr(0, library.find(',')));
    peer_ = new std::string((*folder_ / (module + ".exe")).string());
    const Outcome build =
        Shell("mcs -nologo -out:'" + *peer_ + "' '" + BC_SOURCE_DIR + "/tests/shell/mono/SavePeer.cs'");
    if (build.status != 0) setupProblem_ = new std::string("mcs could not build the peer: " + build.output);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (folder_) fs::remove_all(*folder_, ec);
    delete folder_;
    delete peer_;
    delete setupProblem_;
    folder_ = nullptr;
    peer_ = setupProblem_ = nullptr;
  }
  void SetUp() override {
    // This check comes first because a failed mkdtemp returns before any problem text is set. In
    // the next line the text is dereferenced only when the assertion fails, so a null pointer is
    // fine on success.
    ASSERT_NE(folder_, nullptr) << "no temporary folder";
    ASSERT_EQ(setupProblem_, nullptr) << *setupProblem_;
  }

  static Outcome Peer(const std::string& args) { return Shell("mono '" + *peer_ + "' " + args); }

  static fs::path* folder_;
  static std::string* peer_;
  static std::string* setupProblem_;
};

fs::path* NrbfInterop::folder_ = nullptr;
std::string* NrbfInterop::peer_ = nullptr;
std::string* NrbfInterop::setupProblem_ = nullptr;

}  // namespace

TEST_F(NrbfInterop, PeerReadsEveryFieldOfOurFiles) {
  for (const char* name : kCases) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the peer opens it.
    std::ofstream(*folder_ / ("ours-" + std::string(name) + ".bin"), std::ios::binary)
        << GameDataNrbf::Encode(Case(name));
  }
  const Outcome check = Peer("check '" + folder_->string() + "'" + CaseList());
  EXPECT_EQ(check.status, 0) << check.output;
  // The exit status alone would not show a case the peer skipped, so each name must have its own
  // OK line.
  for (const char* name : kCases)
    EXPECT_NE(check.output.find(std::string(name) + " OK\n"), std::string::npos) << check.output;
}

TEST_F(NrbfInterop, WeReadExactlyWhatThePeerWrites) {
  const Outcome write = Peer("write '" + folder_->string() + "'" + CaseList());
  ASSERT_EQ(write.status, 0) << write.output;
  for (const char* name : kCases) {
    const std::string theirs = ReadAll(*folder_ / ("peer-" + std::string(name) + ".bin"));
    GameData read;
    std::string problem;
    ASSERT_EQ(GameDataNrbf::Decode(theirs, read, problem), GameDataNrbf::DecodeResult::Ok)
        << name << ": " << problem;
    EXPECT_EQ(read, Case(name)) << name;
    // Not required for interchange, but it shows the layout is the formatter's own.
    EXPECT_EQ(GameDataNrbf::Encode(Case(name)), theirs) << name << ": our bytes differ from the formatter's";
  }
}
