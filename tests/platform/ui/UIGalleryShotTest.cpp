// The gallery as the game draws it: the real program renders the scene offscreen and writes a
// screenshot, whose pixels must show the widgets where the scene puts them.
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Rgb {
  int r, g, b;
};

class GalleryShot : public bctest::WorldFixture {
 protected:
  // Pixel in picture coordinates (from the top-left, as one reads a screenshot).
  Rgb At(int x, int y) const {
    const int row = shot->Height() - 1 - y;
    const uint8_t* p = &shot->Pixels()[(static_cast<size_t>(row) * static_cast<size_t>(shot->Width()) +
                                        static_cast<size_t>(x)) *
                                       4];
    return {p[0], p[1], p[2]};
  }
  static ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 12) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
  }
  std::shared_ptr<engine::Texture> shot;
};

TEST_F(GalleryShot, TheScreenshotShowsEveryWidgetInPlace) {
  const std::string png = dataDir() + "/gallery.png";
  const std::string cmd = std::string(BC_BINARY_DIR) +
                          "/burgercorner --offscreen --window 1280x720 --scene UIGallery --seed 1" + " --data-dir " +
                          dataDir() + " --screenshot 1:" + png + " --seconds 1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::string error;
  shot = engine::ImageCodec::ReadFile(png, &error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->Width(), 1280);
  ASSERT_EQ(shot->Height(), 720);

  EXPECT_TRUE(Near(At(640, 10), {39, 50, 80})) << "header";
  EXPECT_TRUE(Near(At(8, 400), {27, 35, 54})) << "backdrop";
  EXPECT_TRUE(Near(At(200, 676), {244, 241, 234})) << "card";
  EXPECT_TRUE(Near(At(80, 232), {255, 140, 43})) << "play button";
  EXPECT_TRUE(Near(At(80, 384), {176, 176, 180})) << "locked button, tinted as disabled";
  // The ring: filled clockwise from the top for 70%, so its upper left is still empty.
  EXPECT_TRUE(Near(At(653, 231), {255, 140, 43})) << "ring, upper right";
  EXPECT_TRUE(Near(At(547, 337), {255, 140, 43})) << "ring, lower left";
  EXPECT_TRUE(Near(At(547, 231), {220, 214, 202})) << "ring, upper left";
  EXPECT_TRUE(Near(At(780, 256), {43, 181, 165})) << "quarter pie";
  EXPECT_TRUE(Near(At(740, 296), {220, 214, 202})) << "rest of the pie";
  // The scroll list: a row shows inside the viewport and is cut off at its edge.
  EXPECT_TRUE(Near(At(1000, 420), {255, 255, 255})) << "row inside the viewport";
  EXPECT_TRUE(Near(At(1000, 432), {232, 226, 214})) << "the same row past the mask";
  // Ink at half opacity over the card, then orange at a quarter over that.
  EXPECT_TRUE(Near(At(1200, 516), {142, 146, 157})) << "outer group";
  EXPECT_TRUE(Near(At(1000, 560), {170, 144, 129})) << "nested group";
  // The title is drawn: plenty of white glyph pixels along its middle.
  int white = 0;
  for (int x = 32; x < 340; ++x) {
    const Rgb c = At(x, 48);
    white += c.r > 235 && c.g > 235 && c.b > 235 ? 1 : 0;
  }
  EXPECT_GT(white, 40) << "title text";
}

}  // namespace
