// Internal to the audio module: the sound-card backend on SDL2_mixer: each voice is a mixer channel playing a clip converted once
// to the device's format. Channels are added when all are busy.
#pragma once

#include "platform/audio/AudioBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
 public:
  static constexpr int kInitialChannels = 16;

  ~MixerAudioBackend() override;
  // Opens the audio device. When the system's driver cannot (no sound card), tries SDL's "dummy"
  // driver, which plays into nothing at the device's pace. False with a reason when both fail.
  bool Open(std::string* error);
  // True when the system shows no way at all to a sound device: no driver chosen by the user, no
  // sound device nodes and no sound server socket. Open then goes straight to the dummy driver
  // instead of letting SDL probe every real driver first (the ALSA probe alone costs ~100 ms).
  // `env` reads an environment variable (null when unset), `exists` tells whether a path exists.
  static bool NoSoundDeviceVisible(const std::function<const char*(const char*)>& env,
                                   const std::function<bool(const std::string&)>& exists);
  // The SDL audio driver in use once open ("pulseaudio", "alsa", "dummy" ...).
  const std::string& Driver() const { return driver_; }
  int Frequency() const { return frequency_; }
  int ChannelCount() const;

  const char* Name() const override { return "sdl2_mixer"; }
  VoiceId Start(const VoiceRequest& request) override;
  void SetMix(VoiceId voice, const VoiceMix& mix) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice, double time) override;
  void EndFrame() override;

 private:
  struct CachedChunk {
    std::weak_ptr<const AudioClip> clip;
    uint32_t version = 0;
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> bytes;  // the chunk's samples; the chunk does not own them
  };
  bool TryOpen(std::string* error);
  void Close();
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
  int ChannelOf(VoiceId voice) const;
  void ApplyMix(int channel, const VoiceMix& mix);

  bool open_ = false;
  std::string driver_;
  int frequency_ = 0;
  uint16_t format_ = 0;
  int deviceChannels_ = 0;
  VoiceId next_ = 1;
  std::vector<VoiceId> owner_;  // per mixer channel: the voice that last started on it
  // Keyed by clip address and pitch in hundredths; entries whose clip died are dropped in EndFrame.
  std::map<std::pair<const AudioClip*, int>, std::unique_ptr<CachedChunk>> chunks_;
};

}  // namespace engine
