// The silent backend of headless runs and tests: makes no sound and records every voice it was asked
// to play (clip, source, when, how loud), plus stops, pauses and the live mix of each voice.
#pragma once

#include "platform/audio/AudioBackend.h"

#include <map>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioEventKind { Start, Stop, Pause, Resume };

struct AudioEvent {
  AudioEventKind kind = AudioEventKind::Start;
  VoiceId voice = 0;
  std::string clip;    // the clip's asset name
  std::string source;  // the source's object name
  double time = 0;     // unscaled game time (Stop); Start: the request's time
  float volume = 0;    // Start: audible volume when it began
  float pan = 0;
  bool loop = false;
  bool oneShot = false;
};

// A voice the backend still holds, with its current state.
struct RecordedVoice {
  AudioEvent start;
  VoiceMix mix;
  bool paused = false;
};

class NullAudioBackend : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  VoiceId Start(const VoiceRequest& request) override;
  void SetMix(VoiceId voice, const VoiceMix& mix) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice, double time) override;

  // Everything asked of the backend since the last Clear, in order.
  const std::vector<AudioEvent>& Events() const { return events_; }
  // The Start events only; with a clip name, only those of that clip.
  std::vector<AudioEvent> Played(std::string_view clip = {}) const;
  int CountPlayed(std::string_view clip) const;
  // Voices started and not yet stopped, oldest first.
  std::vector<RecordedVoice> Live() const;
  // Null once the voice was stopped.
  const RecordedVoice* Find(VoiceId voice) const;
  // Forgets the record and the live voices. A new world starts with a cleared record.
  void Clear();

 private:
  VoiceId next_ = 1;
  std::vector<AudioEvent> events_;
  std::map<VoiceId, RecordedVoice> live_;
};

}  // namespace engine
