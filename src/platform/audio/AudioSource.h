// A sound player on a scene object: one clip played or looped with Play, any number of one-shots
// over it, volume, mute, pitch, and positional sound blended in by spatialBlend.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

#include <memory>

namespace engine {

class AudioSource : public Behaviour {
  ENGINE_TYPE(AudioSource, Behaviour)

 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;         // 0..1
  float pitch = 1;          // playback speed, 0.1..3; taken when a voice starts
  bool loop = false;        // taken when Play starts the clip
  bool playOnAwake = true;  // Play whenever the source becomes active and enabled
  bool mute = false;        // silent, but time runs on
  float spatialBlend = 0;   // 0 flat, 1 positional
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float panStereo = 0;  // -1 left .. 1 right, for the flat part
  bool ignoreListenerPause = false;
  bool music = false;  // follows the music volume; every other source follows the effects volume

  // Starts `clip` from its beginning, replacing what Play started before; one-shots go on.
  // A source that is not active and enabled logs a warning and plays nothing; no clip, nothing.
  void Play();
  // Plays a clip once over whatever this source is playing, at volume * volumeScale. A null clip is
  // logged as an error.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Stops everything this source plays, one-shots included.
  void Stop();
  // Holds everything this source plays; UnPause continues from there.
  void Pause();
  void UnPause();
  // True while any of its sounds plays (paused ones do not count).
  bool IsPlaying() const;
  // Seconds into the clip that Play started (0 when none plays).
  float GetTime() const;

  // Plays a clip once at a position from a temporary positional source that removes itself.
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> oneShot, const Vector3& position, float volume = 1);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<AudioSource>& t);
};

}  // namespace engine
