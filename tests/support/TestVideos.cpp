// Test videos through the engine's encoder.
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/video/VideoEncoder.h"

namespace bctest {

// Encodes flat-coloured frames, and a stereo tone on request, into a video whose colours a test
// can compute again from the frame number. Frame 3, for example, is red 44, green 211, blue 200;
// from frame 30 on red and green stay at 255 and 0, and only blue still alternates. WriteTestVideo
// adds each picture followed by its share of sound, and finishes the file after the last one.
void TestFrameColour(int index, uint8_t& r, uint8_t& g, uint8_t& b) {
  r = static_cast<uint8_t>(std::min(255, 20 + index * 8));
  g = static_cast<uint8_t>(std::max(0, 235 - index * 8));
  b = (index % 2) ? 200 : 40;
}

bool WriteTestVideo(const std::string& path, int frames, int fps, bool withSound, int width, int height) {
  engine::VideoEncoder encoder;
  std::string error;
  const int rate = withSound ? 44100 : 0;
  if (!encoder.Open(path, width, height, fps, rate, &error)) {
    ADD_FAILURE() << "cannot make " << path << ": " << error;
    return false;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int i = 0; i < frames; ++i) {
    uint8_t r, g, b;
    TestFrameColour(i, r, g, b);
    for (size_t p = 0; p < rgba.size(); p += 4) {
      rgba[p] = r, rgba[p + 1] = g, rgba[p + 2] = b, rgba[p + 3] = 255;
    }
    if (!encoder.AddFrame(rgba, &error)) {
      ADD_FAILURE() << "frame " << i << ": " << error;
      return false;
    }
    if (withSound) {
      const int n = rate / fps;
      std::vector<float> tone(static_cast<size_t>(n) * 2);
      for (int k = 0; k < n; ++k) {
        // The phase counts samples from the start of the video (i * n + k), so the tone runs on
        // smoothly from one frame's block to the next.
        const float v = 0.3f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i * n + k) / rate);
        tone[static_cast<size_t>(k) * 2] = tone[static_cast<size_t>(k) * 2 + 1] = v;
      }
      if (!encoder.AddAudio(tone, &error)) {
        ADD_FAILURE() << "sound: " << error;
        return false;
      }
    }
  }
  if (!encoder.Finish(&error)) {
    ADD_FAILURE() << "cannot finish " << path << ": " << error;
    return false;
  }
  return true;
}

}  // namespace bctest
