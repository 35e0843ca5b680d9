// Listener registration and the game-wide switches, which live in the current world's audio system.
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"

namespace engine {

// Passes the static sound settings on to the current world's AudioSystem and enrols listener
// components there as they are enabled and disabled. Nothing is kept here, so without a current
// world the setters do nothing and the getters answer with defaults: volume 1, not paused, no
// listener.
void AudioListener::SetVolume(float volume) {
  if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().SetMasterVolume(volume);
}

float AudioListener::Volume() {
  World* w = World::CurrentOrNull();
  return w ? w->GetSystem<AudioSystem>().MasterVolume() : 1.0f;
}

void AudioListener::SetMusicVolume(float volume) {
  // Both group volumes are set in one call, so each setter reads the other back and passes it
  // along. With effects at 0.5, setting music to 0.2 sends 0.2 and 0.5.
  if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().SetGroupVolumes(volume, EffectsVolume());
}
void AudioListener::SetEffectsVolume(float volume) {
  if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().SetGroupVolumes(MusicVolume(), volume);
}
float AudioListener::MusicVolume() {
  World* w = World::CurrentOrNull();
  return w ? w->GetSystem<AudioSystem>().MusicVolume() : 1.0f;
}
float AudioListener::EffectsVolume() {
  World* w = World::CurrentOrNull();
  return w ? w->GetSystem<AudioSystem>().EffectsVolume() : 1.0f;
}

void AudioListener::SetPause(bool paused) {
  if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().SetPausedAll(paused);
}

bool AudioListener::Paused() {
  World* w = World::CurrentOrNull();
  return w && w->GetSystem<AudioSystem>().PausedAll();
}

AudioListener* AudioListener::Active() {
  World* w = World::CurrentOrNull();
  return w ? w->GetSystem<AudioSystem>().ActiveListener() : nullptr;
}

// Unlike the static calls, these two make no check for a missing world.
void AudioListener::OnEnable() { World::Current().GetSystem<AudioSystem>().AddListener(*this); }
void AudioListener::OnDisable() { World::Current().GetSystem<AudioSystem>().RemoveListener(*this); }

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

}  // namespace engine

BC_REGISTER(engine::AudioListener)
