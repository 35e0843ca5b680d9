// The world's audio: every voice that plays (what a source started with Play, and its one-shots),
// its clock, its volume and pan, and the game-wide master volume and pause.
//
// Clocks run on unscaled frame time: sounds keep playing at time scale 0 (a paused game still has
// its menu clicks), and a non-looping voice ends, turning IsPlaying false, in the first frame whose
// start finds its clip played out. Headless frames advance a fixed step, so this is deterministic;
// with a sound card the device plays at its own pace and the voice is cut when the game clock ends
// it, whichever comes first.
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"

#include <memory>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  // A new world: master volume 1, nothing paused, and the recorder's record cleared.
  AudioSystem();
  // Stops every voice of this world in the backend.
  ~AudioSystem() override;

  void OnFrameBegin() override;  // advances the clocks and ends played-out voices
  void OnLateUpdate() override;  // follows moved sources and listener, changed volumes
  void OnObjectDestroyed(Object& object) override;

  // --- for AudioSource ------------------------------------------------------------------------
  void StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale);
  void StopMain(const AudioSource& source);
  void StopAll(const AudioSource& source);
  void SetPaused(const AudioSource& source, bool paused);
  bool IsPlaying(const AudioSource& source) const;
  float MainTime(const AudioSource& source) const;

  // --- for AudioListener ----------------------------------------------------------------------
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  AudioListener* ActiveListener() const;
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }
  void SetGroupVolumes(float music, float effects);
  float MusicVolume() const { return musicVolume_; }
  float EffectsVolume() const { return effectsVolume_; }
  void SetPausedAll(bool paused);
  bool PausedAll() const { return pausedAll_; }

  // Voices alive in this world (for tests and the debug overlay).
  size_t VoiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    VoiceId id = 0;
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    bool loop = false;
    float pitch = 1;
    float volumeScale = 1;
    double position = 0;  // seconds into the clip, at pitch 1
    bool paused = false;  // the source's own Pause
    bool finished = false;
    VoiceMix sent;
    bool sentPaused = false;
  };
  VoiceMix MixOf(const AudioSource& source, const Voice& voice) const;
  bool HeldOf(const AudioSource& source, const Voice& voice) const;
  // Sends volume, pan and pause of every voice whose values changed.
  void Push();
  template <class Pred>
  void StopWhere(Pred pred);

  std::vector<Voice> voices_;
  std::vector<Ref<AudioListener>> listeners_;
  float masterVolume_ = 1;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  bool pausedAll_ = false;
  double now_ = 0;  // unscaled time as of the last frame start
  bool warnedNoListener_ = false;
};

}  // namespace engine
