// The command line: values are checked as they are stored, so nothing that passes can stall a run.
#include "platform/app/RunOptions.h"

#include <gtest/gtest.h>

#include <vector>

using engine::ParseRunOptions;
using engine::RunOptions;

namespace {

// Feeds short argument lists to ParseRunOptions and checks both what it stores and what it
// refuses. This helper puts a program name in front, because the parser expects the usual argv
// layout, and drops the help flag. Tests use a fresh RunOptions for each value, so a result can't
// be left over from an earlier parse. A refused value must also produce an error that names its
// option.
bool Parse(std::vector<const char*> args, RunOptions& options, std::string& error) {
  args.insert(args.begin(), "burgercorner");
  bool help = false;
  return ParseRunOptions(static_cast<int>(args.size()), args.data(), options, help, error);
}

TEST(RunOptions, AFrameTimeMustBeAUsableFloat) {
  struct Case {
    const char* value;
    bool ok;
  };
  // Both ends of the range are accepted, 0.0001 and 1, and values just outside, 1e-5 and 1.01, are
  // not. NaN needs care in any range check because all ordered comparisons with it are false, and
  // "0.1s" shows that the whole text must be a number.
  const Case cases[] = {
      {"0.0166", true}, {"1", true},       {"0.0001", true}, {"1e-300", false},  // 0 once stored as a float
      {"1e-5", false},  {"0", false},      {"-0.1", false},  {"1.01", false},
      {"nan", false},   {"inf", false},    {"", false},      {"0.1s", false},
  };
  for (const Case& c : cases) {
    RunOptions options;
    std::string error;
    EXPECT_EQ(Parse({"--dt", c.value}, options, error), c.ok) << c.value;
    if (c.ok) {
      // Asserted first, because the next line dereferences it.
      ASSERT_TRUE(options.dt) << c.value;
      EXPECT_GT(*options.dt, 0.0f) << c.value;
    } else {
      EXPECT_NE(error.find("bad value for --dt"), std::string::npos) << c.value << ": " << error;
    }
  }
}

TEST(RunOptions, TheServicesAddressMustBeAWebAddress) {
  // The scheme decides: http and https pass, while another scheme or a bare host and port is
  // refused.
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080", true}, {"https://services.example.com", true},
      {"file:///etc", false},          {"127.0.0.1:8080", false},  {"", false},
  };
  for (const auto& [value, ok] : cases) {
    RunOptions options;
    std::string error;
    // The flag after the value shows that the option takes exactly one argument and parsing goes
    // on behind it.
    EXPECT_EQ(Parse({"--services", value, "--ads-log"}, options, error), ok) << value;
    if (ok) {
      EXPECT_EQ(options.servicesUrl, value);
      EXPECT_TRUE(options.adsLog);
    } else {
      EXPECT_NE(error.find("bad value for --services"), std::string::npos) << value << ": " << error;
    }
  }
  RunOptions options;
  std::string error;
  // As the last argument the option has no value to take, which is an error and not an empty
  // address.
  EXPECT_FALSE(Parse({"--services"}, options, error));
}

}  // namespace

TEST(RunOptions, TheAutomatedPlayersFlagsAndTheStartLevel) {
  engine::RunOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--autoplay-strict", "--level", "3", "--autoplay-shots", "shots"}, options, error)) << error;
  EXPECT_TRUE(options.autoplay) << "strict implies the automated player";
  EXPECT_TRUE(options.autoplayStrict);
  EXPECT_FALSE(options.autoplayTimeouts);
  EXPECT_EQ(options.level, 3);
  EXPECT_EQ(options.autoplayShots, "shots");
  engine::RunOptions waits;
  ASSERT_TRUE(Parse({"--autoplay-timeouts"}, waits, error));
  // Waiting for timeouts also switches the player on, but does not make it strict.
  EXPECT_TRUE(waits.autoplay && waits.autoplayTimeouts && !waits.autoplayStrict);
  // Levels start at 1, and 1001 is already too high.
  for (const char* bad : {"0", "-1", "x", "1001", ""}) {
    engine::RunOptions o;
    EXPECT_FALSE(Parse({"--level", bad}, o, error)) << bad;
    EXPECT_NE(error.find("--level"), std::string::npos);
  }
  engine::RunOptions o;
  EXPECT_FALSE(Parse({"--autoplay-shots"}, o, error));
}

namespace {

TEST(RunOptions, TheAdsPanelAndItsTimedPresses) {
  RunOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--ads-panel", "--ads-show", "InhouseAd@8", "--ads-show", "HideAll@12.5"}, options, error)) << error;
  EXPECT_TRUE(options.adsPanel);
  // A repeated option adds to the list in command-line order, and each entry keeps its text
  // unsplit.
  EXPECT_EQ(options.adsShow, (std::vector<std::string>{"InhouseAd@8", "HideAll@12.5"}));
  // Both sides of the @ are required, and the time must be a plain number that is not negative.
  for (const char* bad : {"InhouseAd", "@3", "InhouseAd@", "InhouseAd@-1", "InhouseAd@3s", "InhouseAd@nan"}) {
    RunOptions o;
    EXPECT_FALSE(Parse({"--ads-show", bad}, o, error)) << bad;
    EXPECT_NE(error.find("bad value for --ads-show"), std::string::npos) << bad << ": " << error;
  }
}

}  // namespace
