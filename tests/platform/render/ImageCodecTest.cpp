// PNG and JPEG decoding into textures, PNG writing, and the texture loader; bad bytes never crash.
#include "platform/core/Asset.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneCatalog.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// A 3x2 picture whose rows differ, so a flip shows.
Texture Sample() {
  Texture t(3, 2);
  t.SetPixel(0, 0, 255, 0, 0, 255);
  // An alpha below 255 makes a codec that drops or multiplies in the alpha fail the byte
  // comparison, and unequal sides show up a swapped width and height.
  t.SetPixel(2, 0, 0, 255, 0, 128);
  t.SetPixel(1, 1, 0, 0, 255, 255);
  return t;
}

// stb hands over the encoded file in pieces and calls this once for each, so the bytes must be
// appended, not assigned. The context is the address of the vector passed to the writer.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

class ImageCodecTest : public bctest::WorldFixture {
 protected:
  // The root is set through a static call and so outlives the fixture; without this reset a later
  // test would look for assets in this one's data folder.
  ~ImageCodecTest() override { SceneCatalog::SetAssetsRoot({}); }
};

TEST_F(ImageCodecTest, PngRoundTripsKeepPixelsAndRowOrder) {
  const Texture original = Sample();
  const std::vector<uint8_t> png = ImageCodec::EncodeToPng(original);
  // Stops the test before png[1] is read from an empty result. A PNG signature is 8 bytes long,
  // with 'P' as its second.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  Texture decoded;
  const uint64_t before = decoded.version;
  std::string error;
  ASSERT_TRUE(ImageCodec::LoadImage(decoded, png, &error)) << error;
  EXPECT_EQ(decoded.Width(), 3);
  EXPECT_EQ(decoded.Height(), 2);
  EXPECT_EQ(decoded.Pixels(), original.Pixels());
  EXPECT_GT(decoded.version, before) << "a GPU copy must notice the new pixels";
}

TEST_F(ImageCodecTest, JpegDecodesToNearlyTheSameColours) {
  Texture source(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) source.SetPixel(x, y, y < 8 ? 200 : 30, 120, y < 8 ? 40 : 220, 255);
  }
  // stb writes rows top-down; the texture's row 0 is the bottom.
  std::vector<uint8_t> topDown(source.Pixels().size());
  for (int y = 0; y < 16; ++y) {
    // A row is 16 pixels of 4 bytes, hence 64. For y = 0 this copies source row 15, the top one,
    // to the start of the buffer.
    std::copy_n(&source.Pixels()[static_cast<size_t>(15 - y) * 64], 64,
                &topDown[static_cast<size_t>(y) * 64]);
  }
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(stbi_write_jpg_to_func(Append, &jpeg, 16, 16, 4, topDown.data(), 95));
  std::string error;
  auto decoded = ImageCodec::Decode(jpeg, &error);
  ASSERT_TRUE(decoded) << error;
  // Samples column 8 of rows 2 and 13, well inside each colour band, so bleeding across the border
  // between rows 7 and 8 stays out of the tolerance. The byte offset here is (2 * 16 + 8) * 4 =
  // 160.
  const uint8_t* bottom = &decoded->Pixels()[(2 * 16 + 8) * 4];
  const uint8_t* top = &decoded->Pixels()[(13 * 16 + 8) * 4];
  EXPECT_NEAR(bottom[0], 200, 12);
  EXPECT_NEAR(bottom[2], 40, 12);
  EXPECT_NEAR(top[0], 30, 12);
  EXPECT_NEAR(top[2], 220, 12);
  // JPEG stores no alpha, so the decoder has to fill it in as opaque.
  EXPECT_EQ(top[3], 255);
}

TEST_F(ImageCodecTest, BytesThatAreNoPictureAreRefusedAndLeaveTheTextureAlone) {
  const std::vector<uint8_t> png = ImageCodec::EncodeToPng(Sample());
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'<', 'h', 't', 'm', 'l', '>'},
      std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),  // cut short
  };
  for (const auto& bytes : bad) {
    // The size differs from the 3x2 sample, so a resize made before decoding has succeeded would
    // show.
    Texture t(2, 2);
    t.SetPixel(0, 0, 9, 9, 9, 9);
    const auto pixels = t.Pixels();
    std::string error;
    EXPECT_FALSE(ImageCodec::LoadImage(t, bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(t.Width(), 2);
    EXPECT_EQ(t.Pixels(), pixels);
  }
}

TEST_F(ImageCodecTest, TexturesLoadByNameAndSpritesCoverThemWhole) {
  const auto root = std::filesystem::path(dataDir()) / "assets";
  std::filesystem::create_directories(root / "textures");
  const Texture sample = Sample();
  ASSERT_TRUE(ImageCodec::WritePng((root / "textures" / "Badge.png").string(), sample.Width(),
                                   sample.Height(), sample.Pixels().data(), false));
  SceneCatalog::SetAssetsRoot(root);
  std::string error;
  auto texture = AssetDatabase::Load<Texture>("Badge", &error);
  ASSERT_TRUE(texture) << error;
  EXPECT_EQ(texture->Pixels(), sample.Pixels());
  // An all-zero rectangle stands for the whole texture: the checks below expect it to come out as
  // 3 by 2 pixels, with UVs from 0 to 1.
  Sprite sprite(texture, {0, 0, 0, 0}, {0.5f, 0}, 50);
  EXPECT_EQ(sprite.Rect(), Vector4(0, 0, 3, 2));
  EXPECT_EQ(sprite.Uv(), Vector4(0, 0, 1, 1));
  EXPECT_EQ(sprite.Pivot(), Vector2(0.5f, 0));
  EXPECT_FALSE(AssetDatabase::Load<Texture>("Missing", &error));
  EXPECT_NE(error.find("Missing"), std::string::npos);
}

}  // namespace
