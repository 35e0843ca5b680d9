// The stand-ins' screens as a player sees them, rendered offscreen by the game itself from the
// "AdsShowcase" scene: banner strips of both networks, a rewarded ad counting down with no close
// button, the same ad with its reward earned and the close button back, the mediation debugger.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/ImageCodec.h"
#include "platform/render/Texture.h"
#include "support/WorldFixture.h"

namespace {

// Runs the built game as a separate process, lets it save four screenshots at fixed times, then
// reads them back and compares single pixels with expected colours. The window size, the shot
// times and the pixel positions belong together: changing one of them means checking the others.
struct Rgb {
  int r, g, b;
};

class AdOverlayShot : public bctest::WorldFixture {
 protected:
  std::shared_ptr<engine::Texture> Read(const std::string& png) {
    std::string error;
    auto t = engine::ImageCodec::ReadFile(png, &error);
    EXPECT_TRUE(t) << error;
    return t;
  }
  // Takes y from the top, while the pixel rows are stored from the bottom up: in a picture 720
  // high, y = 34 is row 685. Each pixel has four bytes, and the fourth is left out. The point must
  // lie inside the picture.
  static Rgb At(const engine::Texture& shot, int x, int y) {
    const int row = shot.Height() - 1 - y;
    const uint8_t* p = &shot.Pixels()[(static_cast<size_t>(row) * static_cast<size_t>(shot.Width()) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Compares channel by channel: with the default tolerance a wanted 29 accepts 15 to 43.
  static bool Near(Rgb got, Rgb want, int tolerance = 14) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance;
  }
};

TEST_F(AdOverlayShot, BannersRewardedCountdownAndDebuggerAreDrawn) {
  const std::string dir = dataDir();
  // The run of 11.5 s outlasts the last shot at 11 s. The game's output is thrown away, so a
  // failure reports only the command, which can be run again by hand.
  const std::string cmd = std::string(BC_BINARY_DIR) + "/burgercorner --offscreen --window 1280x720 --scene AdsShowcase --seed 1" +
                          " --data-dir " + dir + " --seconds 11.5" + " --screenshot 1.2:" + dir + "/banners.png" +
                          " --screenshot 3:" + dir + "/countdown.png" + " --screenshot 7.8:" + dir + "/earned.png" +
                          " --screenshot 11:" + dir + "/debugger.png >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const Rgb strip{29, 42, 54}, card{243, 239, 230}, closeRed{192, 57, 43};

  auto banners = Read(dir + "/banners.png");
  ASSERT_TRUE(banners);
  EXPECT_TRUE(Near(At(*banners, 500, 34), strip)) << "top strip (AppLovin MAX)";
  EXPECT_TRUE(Near(At(*banners, 420, 686), strip)) << "bottom strip (LevelPlay, large)";
  EXPECT_FALSE(Near(At(*banners, 640, 360), card)) << "no full-screen ad yet";

  auto countdown = Read(dir + "/countdown.png");
  ASSERT_TRUE(countdown);
  EXPECT_TRUE(Near(At(*countdown, 300, 200), card)) << "the test ad's card";
  // The same point is read again in the next picture, where the button must be there.
  EXPECT_FALSE(Near(At(*countdown, 1240, 40), closeRed)) << "no close button during the countdown";

  auto earned = Read(dir + "/earned.png");
  ASSERT_TRUE(earned);
  EXPECT_TRUE(Near(At(*earned, 1240, 40), closeRed)) << "close button back once the reward is earned";

  auto debugger = Read(dir + "/debugger.png");
  ASSERT_TRUE(debugger);
  EXPECT_FALSE(Near(At(*debugger, 300, 200), card)) << "the ad is closed";
  EXPECT_TRUE(Near(At(*debugger, 560, 664), {43, 122, 155})) << "the debugger's close button";
}

}  // namespace
