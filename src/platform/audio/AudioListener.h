// The ears of the scene (the component on the main camera) and the game-wide audio switches:
// master volume (the sound switch of the menu) and pausing all sound.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace engine {

class AudioListener : public Behaviour {
  ENGINE_TYPE(AudioListener, Behaviour)

 public:
  // Master volume 0..1 over every sound of the current world, applied at once to what is playing.
  // A new world starts at 1 (as a fresh start of the game does).
  static void SetVolume(float volume);
  static float Volume();
  // The player's mix under the master volume: music sources (AudioSource::music) and everything
  // else, 0..1 each, applied at once. Like the master volume, a new world starts at 1.
  static void SetMusicVolume(float volume);
  static void SetEffectsVolume(float volume);
  static float MusicVolume();
  static float EffectsVolume();
  // Pauses every source except those that ignore the listener pause; false resumes them where
  // they stopped. A new world starts unpaused.
  static void SetPause(bool paused);
  static bool Paused();
  // The listener positional sound is heard from: the first active and enabled one, or null (then
  // positional sound is heard from the world origin).
  static AudioListener* Active();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<AudioListener>& t);
};

}  // namespace engine
