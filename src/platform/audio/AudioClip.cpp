// Clip creation, WAV/OGG decoding and the clip loader behind AssetDatabase.
#include "platform/audio/AudioClip.h"

#include "platform/audio/SynthClips.h"
#include "platform/audio/VorbisDecode.h"
#include "platform/files/AssetRoot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Nothing the game ships comes near this; a larger file is a mistake, not a sound.
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr int kMaxChannels = 8;
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;
constexpr const char* kSynthPrefix = "synth:";

bool StartsWith(const std::vector<uint8_t>& bytes, const char* magic) {
  // The size test comes first so that a buffer shorter than the magic is never read past its end.
  const size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Checks the channel count and rate a file claims before samples are built from them. Both ends of
// each range are accepted, so 8 channels pass and 9 are refused.
bool PlausibleFormat(int channels, int frequency, const std::string& what, std::string* error) {
  if (channels < 1 || channels > kMaxChannels) {
    return Fail(error, what + ": unsupported channel count " + std::to_string(channels));
  }
  if (frequency < kMinFrequency || frequency > kMaxFrequency) {
    return Fail(error, what + ": unsupported sample rate " + std::to_string(frequency));
  }
  return true;
}

std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, const std::string& what,
                                     std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 hands `rw` to SDL, which closes it whether or not the load succeeds, so no path here
  // frees it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Fail(error, what + ": unreadable WAV data (" + SDL_GetError() + ")");
    return nullptr;
  }
  if (!PlausibleFormat(spec.channels, spec.freq, what, error)) {
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  SDL_AudioCVT cvt;
  // Only the sample format changes, to native-endian 32-bit float. Channels and rate are the same
  // on both sides, so `spec` still describes the result.
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) <
      0) {
    Fail(error, what + ": cannot convert its sample format (" + SDL_GetError() + ")");
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate result, not just
  // the input. 1000 bytes of 16-bit audio with a multiplier of 2 get 2000 bytes, which end up as
  // 500 floats.
  std::vector<uint8_t> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    Fail(error, what + ": conversion failed (" + SDL_GetError() + ")");
    return nullptr;
  }
  // `len_cvt` is filled in by the conversion, so data that was already float takes its size from
  // `len` instead.
  const int bytesOut = cvt.needed ? cvt.len_cvt : cvt.len;
  std::vector<float> samples(static_cast<size_t>(bytesOut) / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return AudioClip::Create(what, std::move(samples), spec.channels, spec.freq);
}

std::shared_ptr<AudioClip> DecodeOgg(const std::vector<uint8_t>& bytes, const std::string& what,
                                     std::string* error) {
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  const int frames =
      bc_decode_vorbis(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
  // A negative count means failure. From here on the decoded buffer belongs to this function, and
  // each way out must free it.
  if (frames < 0) {
    Fail(error, what + ": unreadable Ogg Vorbis data");
    return nullptr;
  }
  if (!PlausibleFormat(channels, rate, what, error)) {
    std::free(decoded);
    return nullptr;
  }
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  // Scales 16-bit values into -1..1: -32768 becomes -1, 16384 becomes 0.5, and 32767 lands just
  // below 1.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = decoded[i] / 32768.0f;
  std::free(decoded);
  return AudioClip::Create(what, std::move(samples), channels, rate);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  // Checked before the multiplication below, where a negative count cast to size_t would turn into
  // a huge allocation.
  if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) return nullptr;
  return Create(std::move(name), std::vector<float>(static_cast<size_t>(lengthSamples) * channels, 0.0f),
                channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  if (channels <= 0 || frequency <= 0) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  // Keeps whole frames only: 7 samples in stereo become 6. The check above also keeps this
  // remainder from dividing by zero.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  clip->data_ = std::move(samples);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->SetName(std::move(name));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& bytes, const std::string& what,
                                             std::string* error) {
  // The leading bytes decide the format, so a file's extension plays no part.
  if (StartsWith(bytes, "OggS")) return DecodeOgg(bytes, what, error);
  if (StartsWith(bytes, "RIFF")) return DecodeWav(bytes, what, error);
  Fail(error, what + ": neither a WAV nor an Ogg Vorbis file");
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  fs::path file(path);
  if (file.is_relative()) file = AssetRoot::Get() / file;
  // With an error code, file_size reports a missing file here instead of throwing.
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) {
    Fail(error, path + ": no such sound file (" + file.string() + ")");
    return nullptr;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileBytes) {
    Fail(error, path + ": sound file too large (" + std::to_string(size) + " bytes)");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A file that fails to open or comes up short fails here. An empty one passes with zero bytes
  // and is then refused by Decode, as it matches neither magic.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Fail(error, path + ": cannot read " + file.string());
    return nullptr;
  }
  auto clip = Decode(bytes, path, error);
  if (clip) clip->SetName(path);
  return clip;
}

// `count` is in single floats while `offsetSamples` is in frames: in a stereo clip, offset 10
// starts at float 20. A null pointer is accepted only with a count of 0.
bool AudioClip::SetData(const float* samples, size_t count, int offsetSamples) {
  if (offsetSamples < 0 || (count > 0 && !samples)) return false;
  const size_t start = static_cast<size_t>(offsetSamples) * channels_;
  // Subtracting after `start` is known to be in range avoids the wrap-around that `start + count`
  // could suffer. With 100 floats and a start of 90, 10 more fit and 11 are refused.
  if (start > data_.size() || count > data_.size() - start) return false;
  std::copy(samples, samples + count, data_.begin() + static_cast<std::ptrdiff_t>(start));
  ++version_;
  return true;
}

void RegisterAudioClipLoader() {
  AssetDatabase::RegisterLoader<AudioClip>([](const std::string& name, std::string* error) {
    // Matches the prefix only at position 0. Such a name never falls through to the file loader:
    // an unknown effect returns null, with the known names listed in the error.
    if (name.rfind(kSynthPrefix, 0) == 0) {
      auto clip = SynthClips::Make(name.substr(std::strlen(kSynthPrefix)));
      if (!clip && error) {
        std::string known;
        for (const auto& n : SynthClips::Names()) known += (known.empty() ? "" : ", ") + n;
        *error = "unknown built-in sound \"" + name + "\" (known: " + known + ")";
      }
      // The clip carries the full name it was requested by, prefix included.
      if (clip) clip->SetName(name);
      return clip;
    }
    return AudioClip::LoadFile(name, error);
  });
}

}  // namespace engine
