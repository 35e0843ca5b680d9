// Makes the local services server's promo videos from the promo pictures: a slow zoom into the
// picture with a shine sweeping across it and a little jingle, 2 s at 15 frames a second.
//   promovideo [DATA_DIR]   (default tools/services/data/crosspromo): promo-X.png -> video-X.mp4
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/ImageCodec.h"
#include "platform/render/Texture.h"
#include "platform/video/VideoEncoder.h"

namespace {
// Turns three still pictures into short videos. For each one, main reads the PNG, draws every
// frame by looking up each output pixel in the picture through Sample and adding a moving glow,
// then adds the whole jingle at once after the last frame and finishes the file. Any failure ends
// the run with exit code 1, leaving videos already finished in place.
constexpr int kW = 320, kH = 180, kFps = 15, kFrames = 30, kRate = 22050;

// Bilinear sample of a bottom-up texture at (u, v) in 0..1 from the top left.
void Sample(const engine::Texture& t, float u, float v, float out[3]) {
  // The half shifts from pixel edges to pixel centres: u 0.5 on a 320 wide picture gives 159.5, an
  // even blend of pixels 159 and 160.
  const float x = std::clamp(u * t.Width() - 0.5f, 0.0f, t.Width() - 1.0f);
  const float y = std::clamp(v * t.Height() - 0.5f, 0.0f, t.Height() - 1.0f);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  // At the last column or row the neighbour is the pixel itself, so the blend never reads outside
  // the picture.
  const int x1 = std::min(x0 + 1, t.Width() - 1), y1 = std::min(y0 + 1, t.Height() - 1);
  const float fx = x - x0, fy = y - y0;
  auto px = [&](int xx, int yy, int c) {
    // Rows are stored from the bottom up, so yy 0, the top line, is the last row in memory.
    const int row = t.Height() - 1 - yy;
    return static_cast<float>(t.Pixels()[(static_cast<size_t>(row) * t.Width() + xx) * 4 + c]);
  };
  for (int c = 0; c < 3; ++c) {
    const float top = px(x0, y0, c) * (1 - fx) + px(x1, y0, c) * fx;
    const float bottom = px(x0, y1, c) * (1 - fx) + px(x1, y1, c) * fx;
    out[c] = top * (1 - fy) + bottom * fy;
  }
}

std::vector<float> Jingle() {
  // Four rising notes with a soft decay, in stereo.
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  // 22050 * 30 / 15 gives 44100 samples per channel, exactly as long as the pictures.
  const int total = kRate * kFrames / kFps;
  std::vector<float> out(static_cast<size_t>(total) * 2, 0.0f);
  // A note starts every quarter second and lasts three quarters, so up to three sound together.
  // That is why samples are added up; at 0.18 each the sum stays below 0.54.
  const int step = kRate / 4;
  for (int n = 0; n < 4; ++n) {
    for (int i = 0; i < step * 3 && n * step + i < total; ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float v = 0.18f * std::exp(-4.0f * t) * std::sin(2.0f * 3.14159265f * notes[n] * t);
      const size_t at = static_cast<size_t>(n * step + i) * 2;
      out[at] += v;
      out[at + 1] += v;
    }
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : std::string(BC_SOURCE_DIR) + "/tools/services/data/crosspromo";
  int made = 0;
  for (const char* app : {"taco", "donut", "noodle"}) {
    std::string error;
    auto picture = engine::ImageCodec::ReadFile(dir + "/promo-" + app + ".png", &error);
    if (!picture) {
      std::fprintf(stderr, "promovideo: %s\n", error.c_str());
      return 1;
    }
    engine::VideoEncoder encoder;
    const std::string out = dir + "/video-" + app + ".mp4";
    if (!encoder.Open(out, kW, kH, kFps, kRate, &error, 160000)) {
      std::fprintf(stderr, "promovideo: %s\n", error.c_str());
      return 1;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    for (int f = 0; f < kFrames; ++f) {
      // Dividing by kFrames - 1 makes the last frame reach exactly 1.
      const float p = static_cast<float>(f) / (kFrames - 1);
      // The cosine eases the zoom in and out: 1.0 at the start, 1.06 halfway, 1.12 at the end.
      const float zoom = 1.0f + 0.12f * (0.5f - 0.5f * std::cos(p * 3.14159265f));
      const float shine = -0.3f + 1.6f * p;  // the shine's centre, across the width
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          // Dividing the distance from the centre by the zoom narrows the visible part: at 1.12
          // the left edge shows u of about 0.054.
          const float u = 0.5f + ((x + 0.5f) / kW - 0.5f) / zoom;
          const float v = 0.5f + ((y + 0.5f) / kH - 0.5f) / zoom;
          float c[3];
          Sample(*picture, u, v, c);
          // The share of y slants the band: at the bottom it lies about 0.35 of the width further
          // left than at the top.
          const float d = (static_cast<float>(x) / kW + 0.35f * static_cast<float>(y) / kH) - shine;
          const float glow = 70.0f * std::exp(-d * d * 90.0f);
          uint8_t* o = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
          // A bright pixel plus the glow can pass 255, such as 230 + 70, and must be limited
          // before it is cut to a byte.
          for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::clamp(c[k] + glow, 0.0f, 255.0f));
          o[3] = 255;
        }
      }
      if (!encoder.AddFrame(rgba, &error)) {
        std::fprintf(stderr, "promovideo: %s\n", error.c_str());
        return 1;
      }
    }
    if (!encoder.AddAudio(Jingle(), &error) || !encoder.Finish(&error)) {
      std::fprintf(stderr, "promovideo: %s\n", error.c_str());
      return 1;
    }
    std::printf("wrote %s (%lld frames)\n", out.c_str(), static_cast<long long>(encoder.FramesWritten()));
    ++made;
  }
  return made == 3 ? 0 : 1;
}
