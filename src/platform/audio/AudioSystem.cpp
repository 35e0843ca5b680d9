// Voice bookkeeping, clocks and mixing for one world.
#include "platform/audio/AudioSystem.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps the list of playing voices and tells the backend what each should sound like. StartVoice
// adds a voice with its first mix, OnFrameBegin advances the clocks and drops finished voices, and
// OnLateUpdate sends changes through Push before closing the backend's frame. Each voice remembers
// the mix and pause state last sent, so unchanged values aren't sent again. Volume and pause
// setters call Push themselves and take effect without waiting for the frame's end.
AudioSystem::AudioSystem() {
  if (NullAudioBackend* recorder = Audio::Recorder()) recorder->Clear();
}

AudioSystem::~AudioSystem() {
  for (const Voice& v : voices_) Audio::Backend().Stop(v.id, now_);
}

VoiceMix AudioSystem::MixOf(const AudioSource& source, const Voice& voice) const {
  SpatialInput in;
  in.spatialBlend = source.spatialBlend;
  in.minDistance = source.minDistance;
  in.maxDistance = source.maxDistance;
  in.rolloff = source.rolloffMode;
  in.panStereo = source.panStereo;
  // Flat sources skip the transform lookups, as Spatialize ignores positions at blend 0. Without a
  // listener the defaults of SpatialInput stand: the origin, unrotated.
  if (source.spatialBlend > 0) {
    in.sourcePosition = source.GetTransform().Position();
    if (AudioListener* listener = ActiveListener()) {
      in.listenerPosition = listener->GetTransform().Position();
      in.listenerRotation = listener->GetTransform().Rotation();
    }
  }
  VoiceMix mix = audio::Spatialize(in);
  const float level = source.mute ? 0.0f : std::max(0.0f, source.volume) * std::max(0.0f, voice.volumeScale);
  const float group = source.music ? musicVolume_ : effectsVolume_;
  // Clamped only after multiplying, so a scale above 1 can lift a quiet source: volume 0.4 with
  // volumeScale 2 gives 0.8, and an effects volume of 0.5 brings that to 0.4.
  mix.volume = std::clamp(mix.volume * level * group * masterVolume_, 0.0f, 1.0f);
  return mix;
}

bool AudioSystem::HeldOf(const AudioSource& source, const Voice& voice) const {
  // The two pauses are kept apart, so lifting the global one leaves a source that was paused on
  // its own still held.
  return voice.paused || (pausedAll_ && !source.ignoreListenerPause);
}

void AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot,
                             float volumeScale) {
  if (source.spatialBlend > 0 && !ActiveListener() && !warnedNoListener_) {
    warnedNoListener_ = true;
    Log::Warning("audio: no active AudioListener; positional sound is heard from the world origin");
  }
  Voice v;
  v.source = &source;
  v.clip = std::move(clip);
  v.oneShot = oneShot;
  v.loop = !oneShot && source.loop;
  v.pitch = std::clamp(source.pitch, kMinPitch, kMaxPitch);
  v.volumeScale = volumeScale;
  VoiceRequest request;
  request.clip = v.clip;
  request.mix = MixOf(source, v);
  request.loop = v.loop;
  request.pitch = v.pitch;
  request.paused = HeldOf(source, v);
  request.oneShot = oneShot;
  request.source = source.Name();
  request.time = Time::UnscaledNow();
  // The mixer backend returns 0 when it can't play the clip. The voice is stored all the same, so
  // its clock, IsPlaying and its end work as they would with sound.
  v.id = Audio::Backend().Start(request);
  v.sent = request.mix;
  v.sentPaused = request.paused;
  voices_.push_back(std::move(v));
}

template <class Pred>
void AudioSystem::StopWhere(Pred pred) {
  const double now = Time::UnscaledNow();
  // A partition keeps the rejected voices intact at the tail, where their ids are still needed for
  // the backend; std::remove_if could leave moved-from values there. Being stable, it also keeps
  // the remaining voices in start order.
  auto keep = std::stable_partition(voices_.begin(), voices_.end(), [&](const Voice& v) { return !pred(v); });
  for (auto it = keep; it != voices_.end(); ++it) Audio::Backend().Stop(it->id, now);
  voices_.erase(keep, voices_.end());
}

void AudioSystem::StopMain(const AudioSource& source) {
  StopWhere([&](const Voice& v) { return !v.oneShot && v.source.SameTarget(&source); });
}

void AudioSystem::StopAll(const AudioSource& source) {
  StopWhere([&](const Voice& v) { return v.source.SameTarget(&source); });
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
  for (Voice& v : voices_) {
    // Only voices that exist now are marked; one started later begins with its own pause off.
    if (v.source.SameTarget(&source)) v.paused = paused;
  }
  Push();
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source.SameTarget(&source) && !HeldOf(source, v); });
}

float AudioSystem::MainTime(const AudioSource& source) const {
  for (const Voice& v : voices_) {
    if (!v.oneShot && v.source.SameTarget(&source)) return static_cast<float>(v.position);
  }
  return 0.0f;
}

void AudioSystem::AddListener(AudioListener& listener) {
  // Removing first prevents a double entry when a listener is added again, and also clears out
  // dead references. The listener then goes to the end of the list, behind the others.
  RemoveListener(listener);
  listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.SameTarget(&listener); });
}

AudioListener* AudioSystem::ActiveListener() const {
  for (const auto& r : listeners_) {
    if (AudioListener* l = r.Get(); l && l->IsActiveAndEnabled()) return l;
  }
  return nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
  // std::clamp would let NaN through into every mix, so non-finite values, infinity included,
  // become silence.
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  Push();
}

void AudioSystem::SetGroupVolumes(float music, float effects) {
  auto clamp01 = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  musicVolume_ = clamp01(music);
  effectsVolume_ = clamp01(effects);
  Push();
}

void AudioSystem::SetPausedAll(bool paused) {
  pausedAll_ = paused;
  Push();
}

void AudioSystem::OnFrameBegin() {
  now_ = Time::UnscaledNow();
  const double dt = Time::UnscaledDeltaTime();
  for (Voice& v : voices_) {
    AudioSource* source = v.source.Get();
    // A held voice's clock stands still, so it can't finish while paused.
    if (!source || HeldOf(*source, v)) continue;
    v.position += dt * v.pitch;
    const double length = v.clip ? v.clip->Length() : 0.0;
    if (v.loop) {
      // The overshoot is carried into the next round: in a 2 s clip, 1.9 + 0.25 becomes 0.15
      // rather than 0.
      if (length > 0) v.position = std::fmod(v.position, length);
    } else if (v.position + 1e-9 >= length) {
      // Only marked here, since erasing would disturb the loop over voices_; StopWhere below
      // removes it. A missing or empty clip has length 0 and ends in its first frame that isn't
      // held.
      v.finished = true;
    }
  }
  // A source can also vanish without OnDisable (its world tears down); its voices go with it.
  StopWhere([](const Voice& v) { return v.finished || !v.source; });
}

void AudioSystem::OnLateUpdate() {
  Push();
  Audio::Backend().EndFrame();
}

void AudioSystem::Push() {
  AudioBackend& backend = Audio::Backend();
  for (Voice& v : voices_) {
    const AudioSource* source = v.source.Get();
    if (!source) continue;
    const VoiceMix mix = MixOf(*source, v);
    if (!(mix == v.sent)) {
      backend.SetMix(v.id, mix);
      // Recorded right after sending; without this the same mix would go out again on each Push.
      v.sent = mix;
    }
    const bool held = HeldOf(*source, v);
    if (held != v.sentPaused) {
      backend.SetPaused(v.id, held);
      v.sentPaused = held;
    }
  }
}

void AudioSystem::OnObjectDestroyed(Object& object) {
  // The casts need the object's derived part to be alive still, so this has to be called before
  // its destructors have run.
  if (auto* source = dynamic_cast<AudioSource*>(&object)) StopAll(*source);
  if (auto* listener = dynamic_cast<AudioListener*>(&object)) RemoveListener(*listener);
}

}  // namespace engine
