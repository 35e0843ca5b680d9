// gensounds: writes the game's built-in synthesised effects as 16-bit WAV files, to listen to them,
// measure them, or ship them as files. Usage: gensounds [OUTPUT_DIR] (default: assets/audio).
#include "platform/audio/SynthClips.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Synthesises every clip that SynthClips names and saves each as a WAV file, printing its length.
// EncodeWav16 builds the whole file in memory, using Put to lay down each number low byte first,
// as the format requires: 0x1234 in two bytes becomes 34, 12. The first file that cannot be
// written ends the run with exit code 1, and those written before it stay.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> EncodeWav16(const engine::AudioClip& clip) {
  const auto& data = clip.Data();
  const uint32_t dataBytes = static_cast<uint32_t>(data.size() * 2);
  const int channels = clip.Channels();
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // This size counts everything after itself: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data chunk's header, then the samples.
  Put(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, static_cast<uint32_t>(channels), 2);
  Put(out, static_cast<uint32_t>(clip.Frequency()), 4);
  Put(out, static_cast<uint32_t>(clip.Frequency() * channels * 2), 4);
  Put(out, static_cast<uint32_t>(channels * 2), 2);
  Put(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put(out, dataBytes, 4);
  for (float v : data) {
    // Without the clamp a sample of 1.2 would become 39320, which does not fit 16 bits and would
    // wrap to a loud negative value.
    const float clamped = std::fmax(-1.0f, std::fmin(1.0f, v));
    Put(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))), 2);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(BC_SOURCE_DIR) / "assets" / "audio";
  std::error_code ec;
  // With an error code this call does not throw. A folder that could not be made shows up below as
  // a failed write.
  fs::create_directories(dir, ec);
  for (const std::string& name : engine::SynthClips::Names()) {
    const auto clip = engine::SynthClips::Make(name);
    const auto bytes = EncodeWav16(*clip);
    const fs::path file = dir / (name + ".wav");
    std::ofstream out(file, std::ios::binary);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
      std::fprintf(stderr, "gensounds: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%-8s %6.3f s  %s\n", name.c_str(), clip->Length(), file.c_str());
  }
  return 0;
}
