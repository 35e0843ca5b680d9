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
