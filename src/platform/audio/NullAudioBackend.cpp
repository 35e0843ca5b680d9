// The recording backend.
#include "platform/audio/NullAudioBackend.h"

namespace engine {

// Turns playback requests into a log of events and a table of live voices instead of sound. Start
// issues an id, logs the event and keeps a copy of it in the table. SetPaused and Stop build their
// own log entries from that copy, so they log nothing for a voice that is not in the table.
VoiceId NullAudioBackend::Start(const VoiceRequest& request) {
  AudioEvent e;
  e.kind = AudioEventKind::Start;
  e.voice = next_++;
  e.clip = request.clip ? request.clip->Name() : std::string();
  e.source = request.source;
  e.time = request.time;
  e.volume = request.mix.volume;
  e.pan = request.mix.pan;
  e.loop = request.loop;
  e.oneShot = request.oneShot;
  events_.push_back(e);
  live_[e.voice] = RecordedVoice{e, request.mix, request.paused};
  return e.voice;
}

void NullAudioBackend::SetMix(VoiceId voice, const VoiceMix& mix) {
  if (auto it = live_.find(voice); it != live_.end()) it->second.mix = mix;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  auto it = live_.find(voice);
  // Repeating the current state adds no event: pausing twice logs one Pause.
  if (it == live_.end() || it->second.paused == paused) return;
  it->second.paused = paused;
  AudioEvent e = it->second.start;
  e.kind = paused ? AudioEventKind::Pause : AudioEventKind::Resume;
  events_.push_back(e);
}

void NullAudioBackend::Stop(VoiceId voice, double time) {
  auto it = live_.find(voice);
  if (it == live_.end()) return;
  AudioEvent e = it->second.start;
  e.kind = AudioEventKind::Stop;
  e.time = time;
  events_.push_back(e);
  live_.erase(it);
}

std::vector<AudioEvent> NullAudioBackend::Played(std::string_view clip) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events_) {
    if (e.kind == AudioEventKind::Start && (clip.empty() || e.clip == clip)) out.push_back(e);
  }
  return out;
}

int NullAudioBackend::CountPlayed(std::string_view clip) const {
  return static_cast<int>(Played(clip).size());
}

std::vector<RecordedVoice> NullAudioBackend::Live() const {
  std::vector<RecordedVoice> out;
  // The map iterates by ascending id and ids only count up, which gives oldest first.
  for (const auto& [id, v] : live_) out.push_back(v);
  return out;
}

const RecordedVoice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = live_.find(voice);
  // Points into the map's own node, so it survives other Starts but not this voice's Stop or a
  // Clear.
  return it == live_.end() ? nullptr : &it->second;
}

// The id counter runs on, so an id from before the Clear does not match a voice started later.
void NullAudioBackend::Clear() {
  events_.clear();
  live_.clear();
}

}  // namespace engine
