// Slot file names, ids that cannot name a file, and pictures to sprites.
#include "crosspromo/Utils.h"

#include <gtest/gtest.h>

#include <fstream>

#include "crosspromo/CrossPromoFixture.h"

namespace {

// Works on real files in the fixture's data folder. A slot and an id become a path, a path becomes
// a texture, and a texture becomes a sprite. Bad input at any of these steps has to give an empty
// path or a null pointer.
class UtilsTest : public bctest::CrossPromoFixture {};

TEST_F(UtilsTest, FileNamesJoinTheFormatAndTheId) {
  EXPECT_EQ(Utils::GetImagePath(InHouse::Big, "X"), dataDir() + "/BigImageX.png");
  EXPECT_EQ(Utils::GetImagePath(InHouse::Icon, "com.pub.app_1-b"), dataDir() + "/IconImagecom.pub.app_1-b.png");
  EXPECT_EQ(Utils::GetSettingsFilePath(InHouse::Icon), dataDir() + "/Icon_MoreApps.json");
  // A single dot, an underscore and a dash are accepted above; two dots in a row, a slash, a
  // backslash, white space or a non-ASCII letter must give an empty path.
  for (const char* id : {"", "..", "../x", "a/b", "/etc/passwd", "a\\b", "x..y", "a b", "a\nb", "é"}) {
    EXPECT_EQ(Utils::GetImagePath(InHouse::Big, id), "") << id;
  }
  EXPECT_FALSE(Utils::ConfigFileExists(InHouse::LevelAd));
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next check.
  std::ofstream(Utils::GetSettingsFilePath(InHouse::LevelAd)) << "{}";
  EXPECT_TRUE(Utils::ConfigFileExists(InHouse::LevelAd));
}

TEST_F(UtilsTest, PicturesBecomeSpritesAndAnythingElseBecomesNothing) {
  const std::string good = dataDir() + "/good.png";
  std::ofstream(good, std::ios::binary) << Png(6, 3);
  auto sprite = Utils::GetSprite(good);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->GetTexture()->Width(), 6);
  EXPECT_EQ(sprite->GetTexture()->Height(), 3);
  EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), 40);
  EXPECT_FLOAT_EQ(sprite->Pivot().x, 0.5f);
  EXPECT_FLOAT_EQ(sprite->Rect().z, 6);

  auto tex = Utils::LoadPNG(good);
  ASSERT_TRUE(tex);
  EXPECT_NE(Utils::SpriteFromTex2d(tex)->GetTexture().get(), tex.get()) << "the sprite holds a copy";

  const std::string fake = dataDir() + "/fake.png";
  // The signature is right but no image data follows, so the loader has to decode, not just look
  // at the first bytes.
  std::ofstream(fake, std::ios::binary) << "\x89PNG\r\n\x1a\nnope";
  EXPECT_FALSE(Utils::LoadPNG(fake));
  EXPECT_FALSE(Utils::GetSprite(fake));
  EXPECT_FALSE(Utils::LoadPNG(dataDir() + "/missing.png"));
  EXPECT_FALSE(Utils::LoadPNG(dataDir()));  // a folder
  EXPECT_FALSE(Utils::SpriteFromTex2d(nullptr));
  EXPECT_FALSE(Utils::GetPromoSprite(InHouse::Big, "../good"));
}

}  // namespace
