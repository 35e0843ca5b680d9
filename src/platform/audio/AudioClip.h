// Sound clips: decoded samples in memory, from WAV or OGG files, synthesised in code, or built-in
// effects named "synth:NAME". Every backend plays from these samples.
#pragma once

#include "platform/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public Asset {
 public:
  // A silent clip of `lengthSamples` frames (one sample per channel each), filled later with SetData.
  // Null when a count is not positive.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
  // A clip over interleaved samples in -1..1; a trailing partial frame is dropped.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                           int frequency);

  // Decodes a WAV (any format SDL reads) or Ogg Vorbis file held in memory; `what` names it in the
  // error. Null with `error` filled for anything else, damaged data included.
  static std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, const std::string& what,
                                           std::string* error);
  // Reads and decodes a file; relative paths are taken from the assets folder.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string* error);

  // Frames: one sample per channel.
  int Samples() const { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  // Seconds at pitch 1.
  float Length() const { return frequency_ > 0 ? static_cast<float>(Samples()) / frequency_ : 0.0f; }
  // Interleaved samples in -1..1.
  const std::vector<float>& Data() const { return data_; }
  // Overwrites samples from frame `offsetSamples` on; false (nothing written) when they do not fit.
  bool SetData(const float* samples, size_t count, int offsetSamples);
  // Goes up with every SetData, so a backend knows its converted copy is stale.
  uint32_t Version() const { return version_; }

 private:
  std::vector<float> data_;
  int channels_ = 1;
  int frequency_ = 44100;
  uint32_t version_ = 0;
};

// Makes AudioClip assets loadable by name: "synth:NAME" for the built-in effects, anything else a
// file path under the assets folder. Called once by the audio registration.
void RegisterAudioClipLoader();

}  // namespace engine
