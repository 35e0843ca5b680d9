// AudioSource forwards to the world's audio system, which owns the voices and their clocks.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {
namespace {
// Turns play, pause and stop calls on a scene object into requests to the AudioSystem of the
// current world, so no voice or clock is stored here. Play ends the clip voice it started earlier
// before adding a new one, while PlayOneShot only adds. Enabling may start the clip, and disabling
// stops the one-shots too.
AudioSystem& System() { return World::Current().GetSystem<AudioSystem>(); }
}  // namespace

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source (" + Name() + ")");
    return;
  }
  System().StopMain(*this);
  // The previous clip is already stopped here, so Play with an empty clip still silences it.
  if (!clip) return;
  System().StartVoice(*this, clip, false, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Error("PlayOneShot was called with a null AudioClip (" + Name() + ")");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source (" + Name() + ")");
    return;
  }
  System().StartVoice(*this, std::move(oneShot), true, volumeScale);
}

void AudioSource::Stop() {
  // OnDisable also ends up here, so having no current world is accepted and simply does nothing.
  if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().StopAll(*this);
}

void AudioSource::Pause() { System().SetPaused(*this, true); }
void AudioSource::UnPause() { System().SetPaused(*this, false); }
bool AudioSource::IsPlaying() const { return System().IsPlaying(*this); }
float AudioSource::GetTime() const { return System().MainTime(*this); }

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> oneShot, const Vector3& position, float volume) {
  if (!oneShot) return;
  World& world = World::Current();
  GameObject* carrier = world.CreateGameObject("One shot audio");
  carrier->GetTransform().SetPosition(position);
  auto* source = carrier->AddComponent<AudioSource>();
  // Set only after AddComponent: OnEnable needs a clip to start anything, so playOnAwake, true by
  // default, can't start a voice before the source is set up.
  source->clip = oneShot;
  source->spatialBlend = 1;
  source->volume = volume;
  // Must follow the assignments above, because the voice's first mix is computed from them inside
  // this call.
  source->Play();
  // Destroy counts scaled time; at a near-zero time scale it would never come.
  const float scale = std::max(Time::TimeScale(), 0.01f);
  // A 2 s clip at pitch 1 and time scale 0.5 gives 2 * 0.5 + 0.05 = 1.05 scaled seconds, about 2.1
  // real ones, so the carrier outlives its sound.
  world.Destroy(carrier, oneShot->Length() / std::clamp(source->pitch, kMinPitch, kMaxPitch) * scale + 0.05f);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("music", &AudioSource::music)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("rolloffMode", &AudioSource::rolloffMode)
      .Field("panStereo", &AudioSource::panStereo)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause);
}

}  // namespace engine

BC_REGISTER(engine::AudioSource)
