// The savetool program, run as a developer runs it: dump a save as JSON, write a save from JSON,
// and refuse bad input with one line on stderr and exit status 1.
#include "shell/GameDataNrbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Keeps the two output streams apart, because the tests require a refusal to leave stdout empty
// and a success to leave stderr empty. The status stays -1 if the pipe did not open or the command
// did not exit normally.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces any earlier content, so cases can reuse one file name. The stream closes before the
// function returns, so the tool sees the complete file.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The default record as the tool prints it: every field, in declaration order, on one line.
const char* const kDefaultJson =
    R"({"m_PlayerData":{"PlayerCoins":0},"m_CharacterData":{"CurrentCharacter":0},"m_WeaponData":{"CurrentLightWeapon":0,)"
    R"("CurrentHeavyWeapon":0,"CurrentRangedWeapon":0,"m_Weapons":[{"Weapon":[{"Name":"Weapon","unlock":true},)"
    R"({"Name":"Weapon","unlock":false},{"Name":"Weapon","unlock":false},{"Name":"Weapon","unlock":false},)"
    R"({"Name":"Weapon","unlock":false}]},{"Weapon":[{"Name":"Weapon","unlock":true},{"Name":"Weapon","unlock":false},)"
    R"({"Name":"Weapon","unlock":false},{"Name":"Weapon","unlock":false},{"Name":"Weapon","unlock":false}]}]},)"
    R"("CurrentEpisode":0,"CurrentLevel":0,"m_EpisodeData":[{"EpisodeTotalLevel":10,"Unlock":true,"m_LevelData":[)"
    R"({"LevelSceneName":"Level1","Unlock":true},{"LevelSceneName":"Level2","Unlock":false},)"
    R"({"LevelSceneName":"Level3","Unlock":false},{"LevelSceneName":"Level4","Unlock":false},)"
    R"({"LevelSceneName":"Level5","Unlock":false},{"LevelSceneName":"Level6","Unlock":false},)"
    R"({"LevelSceneName":"Level7","Unlock":false},{"LevelSceneName":"Level8","Unlock":false},)"
    R"({"LevelSceneName":"Level9","Unlock":false},{"LevelSceneName":"Level10","Unlock":false}]}]})";

// Gives each test its own temporary folder for inputs, outputs and the captured stderr, and runs
// the built program there through Tool(). SetUp() stops a test early when the program is absent,
// which would otherwise show up as a confusing exit status in every case.
class Savetool : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bc-savetool-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(fs::exists(tool_)) << tool_ << " is not built";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Takes arguments already quoted for the shell, as Path() returns them. The pipe carries only
  // stdout, so stderr goes through a file in the test folder.
  Outcome Tool(const std::string& args) {
    Outcome run;
    const fs::path err = dir_ / "stderr.txt";
    // `timeout` turns a tool that waits on a FIFO into a failure instead of a hung suite.
    FILE* pipe = ::popen(("timeout 20 '" + tool_.string() + "' " + args + " 2>'" + err.string() + "'").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    // When the time limit is hit, timeout exits with 124, which matches neither the 0 nor the 1
    // that the tests expect.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Read only after pclose, when the program has ended and the file is complete.
    run.err = ReadAll(err);
    return run;
  }

  // The result is for command lines only, since it includes the quotes; C++ file calls use dir_ /
  // name instead.
  std::string Path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }

  fs::path dir_;
  fs::path tool_ = fs::path(BC_BINARY_DIR) / "savetool";
};

}  // namespace

TEST_F(Savetool, DumpsTheRecordAsOneLineOfJson) {
  WriteAll(dir_ / "Tamsel.Data", GameDataNrbf::Encode(GameData()));
  const Outcome run = Tool("dump " + Path("Tamsel.Data"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string(kDefaultJson) + "\n");
  EXPECT_EQ(run.err, "");
}

// Goes the full circle: JSON to a save file, that file decoded and compared with a record built by
// hand, then dumped back to the same text. The hand-built record matters because a mistake made
// alike in writing and dumping would cancel out in the text.
TEST_F(Savetool, WritesTheRecordTheJsonDescribes) {
  const std::string json =
      R"({"m_PlayerData":{"PlayerCoins":2147483647},"m_CharacterData":null,"m_WeaponData":{"CurrentLightWeapon":-2147483648,)"
      R"("CurrentHeavyWeapon":-1,"CurrentRangedWeapon":3,"m_Weapons":[{"Weapon":[]},null,{"Weapon":null},{"Weapon":[null,)"
      R"({"Name":null,"unlock":true}]}]},"CurrentEpisode":1,"CurrentLevel":2,"m_EpisodeData":[null,{"EpisodeTotalLevel":2,)"
      R"("Unlock":false,"m_LevelData":[{"LevelSceneName":"Кухня 🍔","Unlock":true},{"LevelSceneName":"a\u0000b","Unlock":false}]}]})";
  WriteAll(dir_ / "in.json", json);
  const Outcome write = Tool("write " + Path("in.json") + " " + Path("out.bin"));
  ASSERT_EQ(write.status, 0) << write.err;

  // m_CharacterData is not assigned below, so the blank record has to leave it null to match the
  // null in the JSON.
  GameData expected = GameData::Blank();
  expected.m_PlayerData = PlayerData(INT_MAX);
  WeaponData weapons;
  weapons.CurrentLightWeapon = INT_MIN;
  weapons.CurrentHeavyWeapon = -1;
  weapons.CurrentRangedWeapon = 3;
  // Stands for {"Weapon":null}, a category without an array. WeaponCategoriesData(0) below stands
  // for {"Weapon":[]}, an array without elements.
  WeaponCategoriesData nullWeapons;
  // Slot 0 stays null, while slot 1 gets a weapon whose name is null, matching
  // [null,{"Name":null,"unlock":true}].
  WeaponCategoriesData two(2);
  (*two.Weapon)[1] = WeaponSelectionData(true);
  (*two.Weapon)[1]->Name.reset();
  weapons.m_Weapons = std::vector<std::optional<WeaponCategoriesData>>{WeaponCategoriesData(0), std::nullopt,
                                                                       nullWeapons, two};
  expected.m_WeaponData = weapons;
  expected.CurrentEpisode = 1;
  expected.CurrentLevel = 2;
  EpisodeData episode(2, false);
  (*episode.m_LevelData)[0] = LevelData("Кухня 🍔", true);
  (*episode.m_LevelData)[1] = LevelData(std::string("a\0b", 3), false);
  expected.m_EpisodeData = std::vector<std::optional<EpisodeData>>{std::nullopt, episode};

  GameData read = GameData::Blank();
  std::string problem;
  ASSERT_EQ(GameDataNrbf::Decode(ReadAll(dir_ / "out.bin"), read, problem), GameDataNrbf::DecodeResult::Ok)
      << problem;
  EXPECT_EQ(read, expected);

  const Outcome dump = Tool("dump " + Path("out.bin"));
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out, json + "\n");
}

// Every refusal must give status 1, an empty stdout, one line on stderr with the reason, and no
// output file. Cases with args run as they are; those with empty args are write cases whose JSON
// is first stored in in.json.
TEST_F(Savetool, RefusesBadInputWithOneLineAndStatusOne) {
  const std::string good = GameDataNrbf::Encode(GameData());
  WriteAll(dir_ / "text.bin", "just some text\n");
  WriteAll(dir_ / "cut.bin", good.substr(0, 100));
  struct Case {
    const char* what;
    std::string json;  // for write; empty for the dump cases
    std::string args;
    const char* reason;
  };
  // Changes the first occurrence only, and the text must be present: if find() fails, replace()
  // throws std::out_of_range. A change to the default JSON may therefore need a change here.
  auto field = [](std::string replaced, const std::string& from, const std::string& to) {
    replaced.replace(replaced.find(from), from.size(), to);
    return replaced;
  };
  const std::string json = kDefaultJson;
  // Each edit breaks one thing in an otherwise valid record, so the expected reason names that
  // field by its path. 2147483648 is one more than a 32-bit int can hold. The text
  // "Unlock":true,"m_ matches only the episode's flag, as a level's flag is followed by a brace.
  // Path indexes count from 0, so Level3 is m_LevelData[2].
  const Case cases[] = {
      {"dump of a missing file", "", "dump " + Path("missing.bin"), "no such file"},
      {"dump of a text file", "", "dump " + Path("text.bin"), "serialization header"},
      {"dump of a cut file", "", "dump " + Path("cut.bin"), "truncated"},
      {"not JSON", "{\"m_PlayerData\":", "", "parse error"},
      {"a record that is a number", field(json, R"({"PlayerCoins":0})", "5"), "",
       "m_PlayerData: expected an object"},
      {"a missing field", field(json, R"("CurrentLevel":0,)", ""), "", "CurrentLevel: missing"},
      {"an unknown field", field(json, R"("PlayerCoins":0)", R"("PlayerCoins":0,"Gems":1)"), "",
       "m_PlayerData.Gems: not a field"},
      {"an int too large", field(json, R"("CurrentEpisode":0)", R"("CurrentEpisode":2147483648)"), "",
       "CurrentEpisode: does not fit"},
      {"a fraction", field(json, R"("CurrentEpisode":0)", R"("CurrentEpisode":1.5)"), "",
       "CurrentEpisode: expected a whole number"},
      {"a string for a bool", field(json, R"("Unlock":true,"m_)", R"("Unlock":"yes","m_)"), "",
       "m_EpisodeData[0].Unlock: expected true or false"},
      {"a number for a name", field(json, R"("LevelSceneName":"Level3")", R"("LevelSceneName":3)"), "",
       "m_EpisodeData[0].m_LevelData[2].LevelSceneName: expected a string"},
  };
  for (const Case& c : cases) {
    std::string args = c.args;
    if (args.empty()) {
      WriteAll(dir_ / "in.json", c.json);
      args = "write " + Path("in.json") + " " + Path("out.bin");
    }
    const Outcome run = Tool(args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    // Counts line breaks, so a reason spread over several lines fails as well as one without a
    // final newline.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
    // No case here may create out.bin, and it is never removed between cases, so a file left by
    // one would show at once.
    EXPECT_FALSE(fs::exists(dir_ / "out.bin")) << c.what;
  }
}

// Covers two kinds of refusal: JSON that is valid but makes a record that cannot be read back, and
// an output path that exists but is not a regular file. Neither may create out.bin or alter what
// was already there.
TEST_F(Savetool, WritesOnlyWhatTheGameReadsBackAndOnlyOverRegularFiles) {
  const std::string json = kDefaultJson;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string out = json;
    out.replace(out.find(from), from.size(), to);
    return out;
  };
  std::string longArray = "[";
  // The comma goes before every element but the first, giving [null,null,...] with no trailing
  // comma.
  for (int i = 0; i < 70000; ++i) longArray += i ? ",null" : "null";
  longArray += "]";
  WriteAll(dir_ / "victim", "precious");
  // The link leads to a file with known content, so a write that followed the link would show as a
  // change in victim.
  fs::create_symlink(dir_ / "victim", dir_ / "link.bin");
  // Opening a FIFO normally waits for the other end, and nothing here opens it, so the tool has to
  // refuse it by its type before that.
  ASSERT_EQ(::mkfifo((dir_ / "fifo.bin").c_str(), 0644), 0);
  fs::create_directory(dir_ / "folder.bin");
  struct Case {
    const char* what;
    std::string json;
    std::string out;
    const char* reason;
  };
  // The array case keeps the default JSON up to m_EpisodeData, puts the long array there and
  // closes the record with a brace, so it is still valid JSON.
  const Case cases[] = {
      {"a 70,000-byte string", replaced(R"("Level1")", "\"" + std::string(70000, 'x') + "\""), "out.bin",
       "could not read this record back"},
      {"a 70,000-element array", json.substr(0, json.find(R"("m_EpisodeData":)")) + R"("m_EpisodeData":)" + longArray + "}",
       "out.bin", "could not read this record back"},
      {"a FIFO as OUT", json, "fifo.bin", "not a regular file"},
      {"a link as OUT", json, "link.bin", "not a regular file"},
      {"a folder as OUT", json, "folder.bin", "not a regular file"},
  };
  for (const Case& c : cases) {
    WriteAll(dir_ / "in.json", c.json);
    const Outcome run = Tool("write " + Path("in.json") + " " + Path(c.out));
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.bin")) << c.what;
  }
  // Checks that the link and the FIFO are still what they were, since a finished file renamed over
  // them would replace them without touching the link's target.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.bin"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.bin"));
  EXPECT_EQ(ReadAll(dir_ / "victim"), "precious");

  // A FIFO as the file to read is refused at once too.
  const Outcome dump = Tool("dump " + Path("fifo.bin"));
  EXPECT_EQ(dump.status, 1);
  EXPECT_NE(dump.err.find("not a regular file"), std::string::npos) << dump.err;
  const Outcome fromFifo = Tool("write " + Path("fifo.bin") + " " + Path("out.bin"));
  EXPECT_EQ(fromFifo.status, 1);
  EXPECT_NE(fromFifo.err.find("not a regular file"), std::string::npos) << fromFifo.err;

  // Nothing half-written is left beside OUT by any of these.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// Plants a terminal control sequence in the class name, which the tool must quote in its error
// message. The message has to show the name with its escape byte spelled out, not leave it out.
TEST_F(Savetool, TextFromTheFileReachesTheTerminalEscaped) {
  // A class name that would clear the screen if printed as it stands.
  std::string bytes = GameDataNrbf::Encode(GameData());
  const std::string name = "PlayerData";
  const std::string hostile = "\x1b[2Jhacked";
  // Strings in the stream carry a length prefix, so a replacement of another size would damage the
  // file before the name was looked at. Both are 10 bytes: the escape sequence takes 4 and
  // "hacked" 6.
  ASSERT_EQ(hostile.size(), name.size());
  for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
    // The name also occurs inside "m_PlayerData", which must stay intact so that only the class
    // name is wrong. The check on at keeps at - 2 from wrapping below zero.
    if (at >= 2 && bytes.compare(at - 2, 2, "m_") == 0) continue;  // the member's own name stays
    bytes.replace(at, name.size(), hostile);
  }
  WriteAll(dir_ / "hostile.bin", bytes);
  const Outcome run = Tool("dump " + Path("hostile.bin"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "raw escape byte on the terminal";
  // The doubled backslash makes this search for the printed characters \x1B, not for the escape
  // byte itself.
  EXPECT_NE(run.err.find("\\x1B[2Jhacked"), std::string::npos) << run.err;
}

