// Clips: the built-in effects, WAV and Ogg decoding, damaged data, and loading by asset name.
#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Asset.h"
#include "platform/scene/SceneCatalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// A PCM WAV file in memory: `bits` 8 (unsigned) or 16 (signed), interleaved frames.
std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<float>& samples) {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v, int bytes) {
    // Lowest byte first, as WAV requires: 8000 is 0x1F40 and becomes 40 1F 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Copies exactly four characters without the terminator, so each tag must have four; "fmt "
  // needs its space.
  auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * bits / 8);
  text("RIFF");
  // The size of what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the
  // data chunk's header make 36, plus the samples.
  put(36 + dataBytes, 4);
  text("WAVE");
  text("fmt ");
  // The format chunk's body is 16 bytes, and the 1 after it marks plain PCM.
  put(16, 4);
  put(1, 2);
  put(channels, 2);
  put(rate, 4);
  // Bytes per second, then bytes per frame: 16-bit stereo at 8000 Hz gives 32000 and 4.
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  text("data");
  put(dataBytes, 4);
  for (float s : samples) {
    if (bits == 8) {
      // Eight-bit samples are unsigned around 128, so 1 becomes 255 and -1 becomes 1.
      put(static_cast<uint32_t>(std::lround(128 + s * 127)), 1);
    } else {
      // The cast to int16_t keeps the two's complement pattern of negative values: -0.5 rounds to
      // -16384 and is stored as 00 C0.
      put(static_cast<uint32_t>(static_cast<int16_t>(std::lround(s * 32767))), 2);
    }
  }
  return out;
}

TEST(AudioClip, EveryBuiltInEffectLoadsByNameAsAShortAudibleMonoClip) {
  struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
    bool loops;  // a loop starts mid-sound, so that its end joins its start
  };
  const Expect table[] = {
      {"click", 0.01f, 0.06f, false}, {"pop", 0.05f, 0.15f, false},  {"sizzle", 1.0f, 3.0f, true},
      {"coin", 0.2f, 0.6f, false},    {"whoosh", 0.3f, 0.8f, false}, {"cheer", 1.0f, 2.5f, false},
      {"chime", 0.8f, 2.0f, false},   {"step", 0.05f, 0.2f, false},  {"beep", 0.1f, 0.2f, false},
      {"music", 8.0f, 9.0f, true}};
  // A new effect fails here until it gets a row of its own in the table.
  ASSERT_EQ(SynthClips::Names().size(), std::size(table));
  for (const Expect& e : table) {
    SCOPED_TRACE(e.name);
    std::string error;
    auto clip = AssetDatabase::Load<AudioClip>(std::string("synth:") + e.name, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), std::string("synth:") + e.name);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), SynthClips::kFrequency);
    EXPECT_GE(clip->Length(), e.minSeconds);
    EXPECT_LE(clip->Length(), e.maxSeconds);
    float peak = 0;
    bool finite = true;
    for (float v : clip->Data()) {
      // Tracked apart from the peak, because std::max keeps the old peak when it meets a NaN and
      // would hide it.
      finite = finite && std::isfinite(v);
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_TRUE(finite);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
    if (!e.loops) {
      EXPECT_LT(std::fabs(clip->Data().front()), 0.05f) << "starts without a click of its own";
      EXPECT_LT(std::fabs(clip->Data().back()), 0.05f) << "ends without a click of its own";
    }
    // Makes the clip a second time and compares every sample, so the synthesis must not depend on
    // anything that changes between calls.
    EXPECT_EQ(SynthClips::Make(e.name)->Data(), clip->Data()) << "the same every time";
  }
}

TEST(AudioClip, AnUnknownBuiltInNameFailsAndListsTheKnownOnes) {
  std::string error;
  EXPECT_EQ(AssetDatabase::Load<AudioClip>("synth:kazoo", &error), nullptr);
  EXPECT_NE(error.find("synth:kazoo"), std::string::npos) << error;
  EXPECT_NE(error.find("sizzle"), std::string::npos) << error;
}

TEST(AudioClip, PcmWavFilesDecodeToFloatSamplesAtTheirOwnRateAndChannels) {
  // Six interleaved values are three stereo frames. Samples() counts frames while Data() holds all
  // six, and the length is 3 / 8000 s.
  const std::vector<float> frames = {0.0f, 0.5f, -0.5f, 1.0f, 0.25f, -1.0f};
  for (int bits : {8, 16}) {
    SCOPED_TRACE(bits);
    std::string error;
    auto clip = AudioClip::Decode(Wav(2, 8000, bits, frames), "t.wav", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Samples(), 3);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 8000);
    ASSERT_EQ(clip->Data().size(), frames.size());
    // One and a half steps of the sample format. The encoder scales by 127, so a decoder dividing
    // by 128 turns 1.0 into 0.992, which is within the 0.0117 allowed.
    const float tolerance = bits == 8 ? 1.5f / 128 : 1.5f / 32768;
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(clip->Data()[i], frames[i], tolerance) << i;
  }
}

TEST(AudioClip, OggVorbisFilesDecode) {
  std::string error;
  auto clip = AudioClip::LoadFile(BC_SOURCE_DIR "/tests/platform/audio/data/tone.ogg", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_NEAR(clip->Length(), 0.25f, 0.01f);
  double energy = 0;
  for (float v : clip->Data()) energy += v * v;
  // The root mean square of a sine is its peak over the square root of two, about 0.354 for a peak
  // of 0.5. Averaging over both channels together leaves that unchanged.
  EXPECT_NEAR(std::sqrt(energy / clip->Data().size()), 0.5 / std::sqrt(2.0), 0.05) << "a half-scale tone";
}

TEST(AudioClip, DamagedOrForeignDataIsRefusedWithAReasonNamingIt) {
  std::vector<uint8_t> truncatedWav = Wav(1, 8000, 16, {0.1f, 0.2f});
  // Twenty bytes end right after the format chunk's size field, so the chunk is announced but its
  // body is absent.
  truncatedWav.resize(20);
  // The opening OggS makes it look like Ogg, so the failure has to come from the contents.
  std::vector<uint8_t> badOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  std::vector<uint8_t> badRate = Wav(1, 8000, 16, {0.1f});
  // Bytes 24 to 27 hold the sample rate: 12 for the RIFF header, 8 for the chunk header, then 2
  // each for format and channels.
  badRate[24] = badRate[25] = badRate[26] = badRate[27] = 0;  // 0 Hz
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  for (const auto& bytes : {std::vector<uint8_t>{}, truncatedWav, badOgg, badRate, text}) {
    std::string error;
    EXPECT_EQ(AudioClip::Decode(bytes, "audio/broken.wav", &error), nullptr);
    EXPECT_NE(error.find("audio/broken.wav"), std::string::npos) << error;
  }
}

TEST(AudioClip, FilesLoadByAssetNameUnderTheAssetsFolder) {
  const auto root =
      std::filesystem::temp_directory_path() / ("bc-audio-assets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "audio");
  {
    // 1103 samples at 11025 Hz last just over 0.1 s.
    const auto bytes = Wav(1, 11025, 16, std::vector<float>(1103, 0.1f));
    std::ofstream(root / "audio" / "fryer.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  SceneCatalog::SetAssetsRoot(root);
  std::string error;
  auto clip = AssetDatabase::Load<AudioClip>("audio/fryer.wav", &error);
  // Reuses the same error string, which is read at the end and must then name the missing file.
  EXPECT_EQ(AssetDatabase::Load<AudioClip>("audio/missing.ogg", &error), nullptr);
  // The assets root is shared state. It is reset and the folder removed before the first
  // assertion, so that a failed load can't leave either behind for other tests.
  SceneCatalog::SetAssetsRoot({});
  std::filesystem::remove_all(root);

  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "audio/fryer.wav");
  EXPECT_NEAR(clip->Length(), 0.1f, 1e-3);
  EXPECT_NE(error.find("audio/missing.ogg"), std::string::npos) << error;
}

TEST(AudioClip, CreatedClipsTakeDataOnlyWhereItFits) {
  // Four frames of two channels at 100 Hz: eight values lasting 0.04 s.
  auto clip = AudioClip::Create("tone", 4, 2, 100);
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->Length(), 0.04f);
  const float two[] = {0.5f, -0.5f, 0.25f, -0.25f};
  // The count is in values but the offset is in frames. Four values are two frames, and starting
  // at frame 2 they fill indices 4 to 7, right up to the end.
  EXPECT_TRUE(clip->SetData(two, 4, 2));
  EXPECT_FLOAT_EQ(clip->Data()[4], 0.5f);
  // A successful write raises the version; the refused writes below must leave it alone.
  EXPECT_EQ(clip->Version(), 1u);
  EXPECT_FALSE(clip->SetData(two, 4, 3)) << "one frame past the end";
  EXPECT_FALSE(clip->SetData(two, 4, -1));
  EXPECT_EQ(clip->Version(), 1u);
  EXPECT_EQ(AudioClip::Create("none", 0, 1, 100), nullptr);
  EXPECT_EQ(AudioClip::Create("odd", {0.1f, 0.2f, 0.3f}, 2, 100)->Samples(), 1) << "partial frame dropped";
}

}  // namespace
