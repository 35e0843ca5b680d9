// The random source: repeatable with a seed, different from run to run without one.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/RunOptions.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Tests the random source at three levels: direct draws, parsing of the seed flag, and whole
// launches of the game whose log is searched for the seed. The generator is static state shared by
// the process, so a test that needs a known sequence calls Seed right before drawing.
std::vector<float> Draws(int n) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Value());
  return out;
}

TEST(Random, ASeedRepeatsItsSequenceAndSmallSeedsStartWell) {
  Random::Seed(42);
  const std::vector<float> first = Draws(50);
  Random::Seed(42);
  EXPECT_EQ(Draws(50), first);
  EXPECT_EQ(Random::CurrentSeed(), 42u);
  Random::Seed(43);
  EXPECT_NE(Draws(50), first);
  // Seeds 0, 1, 2 ... each give a fair coin from their very first draws (an unmixed xorshift state
  // of 1 gives near-zero values for its first several draws).
  int heads = 0;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    Random::Seed(seed);
    heads += Random::Value() < 0.5f ? 1 : 0;
  }
  // 200 fair coins average 100 heads with a standard deviation of about 7, so 70 to 130 leaves
  // over four deviations each way. The seeds are fixed, so the count is the same on every run.
  EXPECT_GT(heads, 70);
  EXPECT_LT(heads, 130);
}

TEST(Random, TheSeedFlagTakesAnyWholeNumberAndRefusesTheRest) {
  struct Case {
    const char* value;
    bool ok;
    uint64_t seed;
  };
  // The largest accepted value is 2^64 - 1; one more must be refused rather than wrap round to 0.
  const Case cases[] = {{"0", true, 0},
                        {"12345", true, 12345},
                        {"18446744073709551615", true, UINT64_MAX},
                        {"18446744073709551616", false, 0},
                        {"-1", false, 0},
                        {"1.5", false, 0},
                        {"", false, 0},
                        {"seven", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const char* argv[] = {"burgercorner", "--seed", c.value};
    // Fresh options for each case keep a seed accepted earlier from showing up in a later one.
    RunOptions o;
    bool help = false;
    std::string error;
    EXPECT_EQ(ParseRunOptions(3, argv, o, help, error), c.ok) << error;
    if (c.ok) {
      ASSERT_TRUE(o.seed.has_value());
      EXPECT_EQ(*o.seed, c.seed);
    } else {
      EXPECT_NE(error.find("--seed"), std::string::npos) << error;
    }
  }
  RunOptions none;
  bool help = false;
  std::string error;
  const char* argv[] = {"burgercorner"};
  ASSERT_TRUE(ParseRunOptions(1, argv, none, help, error));
  // An unset optional keeps "no seed given" apart from an explicit seed of 0.
  EXPECT_FALSE(none.seed.has_value());
}

using RandomRunTest = bctest::WorldFixture;

// The seed a run of the game reports in its log.
std::string SeedOfARun(const std::string& dataDir, const std::string& extra) {
  // popen reads only standard output, so 2>&1 folds the error stream in and the seed line is found
  // on either.
  const std::string cmd = std::string(BC_BINARY_DIR) + "/burgercorner --headless --frames 2 --log --scene Sandbox" +
                          " --data-dir " + dataDir + " " + extra + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "";
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  ::pclose(p);
  const size_t at = out.find("Random seed ");
  if (at == std::string::npos) return "";
  // "Random seed " is 12 characters long. In "Random seed 77 x" the number starts at 12 and the
  // next space is at 14, which gives the two characters "77".
  return out.substr(at + 12, out.find(' ', at + 12) - (at + 12));
}

TEST_F(RandomRunTest, AGameRunSeedsFromTheClockUnlessGivenASeed) {
  const std::string a = SeedOfARun(dataDir(), "");
  const std::string b = SeedOfARun(dataDir(), "");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b) << "two launches draw different numbers";
  EXPECT_EQ(SeedOfARun(dataDir(), "--seed 77"), "77");
}

}  // namespace
