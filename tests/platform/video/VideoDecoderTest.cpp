// The decoder on videos made in the test: every frame comes out (the end of the file drains the
// decoder), in order and in its colour; files that are not playable fail with a reason.
#include "platform/video/VideoDecoder.h"
#include "support/TestVideos.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace engine;

namespace {

class VideoDecoderTest : public bctest::WorldFixture {
 protected:
  std::string File(const std::string& name) const { return dataDir() + "/" + name; }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

// Pixel (x, y) of an RGBA buffer whose rows run from the bottom up, y counted from the top.
void Pixel(const std::vector<uint8_t>& rgba, int w, int h, int x, int y, int& r, int& g, int& b) {
  const size_t at = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
  r = rgba[at], g = rgba[at + 1], b = rgba[at + 2];
}

TEST_F(VideoDecoderTest, EveryFrameOfTheFileComesOutInOrderIncludingTheLast) {
  // B-frames are on, so the last frames sit in the decoder until it is drained.
  const int kFrames = 23;
  ASSERT_TRUE(bctest::WriteTestVideo(File("count.mp4"), kFrames, 10));
  VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(File("count.mp4"), &error)) << error;
  EXPECT_EQ(decoder.Info().frameCount, kFrames);
  EXPECT_NEAR(decoder.Info().frameRate, 10.0, 1e-6);
  EXPECT_EQ(decoder.Info().width, 64);
  EXPECT_FALSE(decoder.Info().hasAudio);
  decoder.SetOutputSize(16, 12);

  std::vector<uint8_t> rgba;
  double seconds = -1, last = -1;
  int n = 0;
  VideoDecoder::Step step;
  while ((step = decoder.Next(rgba, seconds, &error)) == VideoDecoder::Step::Frame) {
    ASSERT_EQ(rgba.size(), 16u * 12u * 4u);
    EXPECT_GT(seconds, last) << "frame " << n << " out of order";
    last = seconds;
    uint8_t er, eg, eb;
    bctest::TestFrameColour(n, er, eg, eb);
    int r, g, b;
    Pixel(rgba, 16, 12, 8, 6, r, g, b);
    EXPECT_NEAR(r, er, 12) << "frame " << n;
    EXPECT_NEAR(g, eg, 12) << "frame " << n;
    EXPECT_NEAR(b, eb, 12) << "frame " << n;
    EXPECT_EQ(rgba[3], 255);
    ++n;
  }
  EXPECT_EQ(step, VideoDecoder::Step::End) << error;
  EXPECT_EQ(n, kFrames);
  EXPECT_EQ(decoder.FramesDecoded(), kFrames);
  EXPECT_NEAR(last, (kFrames - 1) / 10.0, 1e-6);
  EXPECT_FALSE(decoder.Truncated());
  EXPECT_EQ(decoder.Next(rgba, seconds, &error), VideoDecoder::Step::End) << "stays at the end";

  // Rewinding plays the whole file again.
  ASSERT_TRUE(decoder.Rewind(&error)) << error;
  int again = 0;
  while (decoder.Next(rgba, seconds, &error) == VideoDecoder::Step::Frame) ++again;
  EXPECT_EQ(again, kFrames);
}

TEST_F(VideoDecoderTest, TheSoundTrackDecodesWhole) {
  ASSERT_TRUE(bctest::WriteTestVideo(File("sound.mp4"), 20, 10, true));
  VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(File("sound.mp4"), &error)) << error;
  EXPECT_TRUE(decoder.Info().hasAudio);
  std::vector<float> samples;
  int channels = 0, rate = 0;
  ASSERT_TRUE(VideoDecoder::DecodeAudio(File("sound.mp4"), samples, channels, rate, &error)) << error;
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 44100);
  const double seconds = static_cast<double>(samples.size()) / channels / rate;
  EXPECT_NEAR(seconds, 2.0, 0.1);
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::abs(v));
  EXPECT_NEAR(peak, 0.3f, 0.08f) << "the tone, not silence";
  // A file without sound has none to give.
  ASSERT_TRUE(bctest::WriteTestVideo(File("quiet.mp4"), 5));
  EXPECT_FALSE(VideoDecoder::DecodeAudio(File("quiet.mp4"), samples, channels, rate, &error));
}

TEST_F(VideoDecoderTest, FilesThatAreNotPlayableFailWithAReason) {
  ASSERT_TRUE(bctest::WriteTestVideo(File("good.mp4"), 12));
  const std::string good = ReadAll(File("good.mp4"));
  ASSERT_GT(good.size(), 200u);
  WriteAll(File("secret.txt"), "do not read me");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.mp4", ""},
      {"noise.mp4", std::string(4096, '\x5a')},
      {"picture.mp4", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0')},
      {"half.mp4", good.substr(0, good.size() / 2)},  // the index is written at the end of the file
      // A playlist naming another file: never followed.
      {"list.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile://" + dataDir() + "/good.mp4\n#EXT-X-ENDLIST\n"},
      {"concat.mp4", "ffconcat version 1.0\nfile '" + dataDir() + "/good.mp4'\n"},
  };
  for (const auto& c : cases) {
    WriteAll(File(c.name), c.bytes);
    VideoDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open(File(c.name), &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    std::vector<uint8_t> rgba;
    double seconds = 0;
    EXPECT_EQ(decoder.Next(rgba, seconds, &error), VideoDecoder::Step::Error) << c.name;
  }
  VideoDecoder missing;
  std::string error;
  EXPECT_FALSE(missing.Open(File("none.mp4"), &error));
}

TEST_F(VideoDecoderTest, DamagedPicturesEndTheStreamEarlyWithoutACrash) {
  ASSERT_TRUE(bctest::WriteTestVideo(File("good.mp4"), 30));
  std::string bytes = ReadAll(File("good.mp4"));
  // Overwrite the middle of the picture data; the index at the end stays whole.
  const size_t mdat = bytes.find("mdat");
  ASSERT_NE(mdat, std::string::npos);
  for (size_t i = mdat + 400; i < bytes.size() / 2 + 600 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
  WriteAll(File("damaged.mp4"), bytes);
  VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(File("damaged.mp4"), &error)) << error;
  std::vector<uint8_t> rgba;
  double seconds = 0;
  int n = 0;
  VideoDecoder::Step step;
  while ((step = decoder.Next(rgba, seconds, &error)) == VideoDecoder::Step::Frame) ++n;
  EXPECT_NE(step, VideoDecoder::Step::Frame);
  EXPECT_LE(n, 30);
}

}  // namespace
