// The narrow door between the audio system and whatever makes sound: the SDL2_mixer device, or the
// recorder used headless and in tests. Only the audio system calls it, on the main thread.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using VoiceId = uint64_t;  // 0 is "no voice"

// Playback speed is kept to this range everywhere, so game time and the device agree.
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 3.0f;

struct VoiceRequest {
  std::shared_ptr<const AudioClip> clip;
  VoiceMix mix;  // audible volume (master volume included) and pan
  bool loop = false;
  float pitch = 1;       // playback speed; fixed for the voice's life
  bool paused = false;   // start held (everything is paused)
  bool oneShot = false;  // played over the source's other voices
  std::string source;    // name of the source's object, for records and logs
  double time = 0;       // unscaled game time of the request
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Starts a voice at the clip's beginning. 0 when it cannot play (the caller keeps time anyway).
  virtual VoiceId Start(const VoiceRequest& request) = 0;
  // Called whenever volume or pan of a live voice changed.
  virtual void SetMix(VoiceId voice, const VoiceMix& mix) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // Ends a voice; `time` is the unscaled game time. Unknown or finished voices are ignored.
  virtual void Stop(VoiceId voice, double time) = 0;
  // Once per frame after the voices were updated (housekeeping).
  virtual void EndFrame() {}
};

}  // namespace engine
