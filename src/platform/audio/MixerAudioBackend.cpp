// SDL2_mixer device, clip conversion, channel growth and per-channel volume and panning.
#include "platform/audio/MixerAudioBackend.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr int kRequestedFrequency = 44100;
constexpr int kBufferFrames = 1024;

// SDL_mixer stores a pause as the SDL tick count of that moment and reads 0 as "not paused", so a
// pause made while the count is 0 (SDL's first millisecond, or the instant the 32-bit count wraps)
// is silently dropped. Wait out that millisecond first; it only ever costs one.
void PauseChannel(int channel) {
  while (SDL_GetTicks() == 0 || SDL_GetTicks() == UINT32_MAX) SDL_Delay(1);
  Mix_Pause(channel);
}

}  // namespace

MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::TryOpen(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kRequestedFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    if (error) *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool MixerAudioBackend::NoSoundDeviceVisible(const std::function<const char*(const char*)>& env,
                                             const std::function<bool(const std::string&)>& exists) {
#if defined(__linux__)
  auto set = [&](const char* name) {
    const char* value = env(name);
    return value && *value;
  };
  if (set("SDL_AUDIODRIVER") || set("AUDIODEV") || set("PULSE_SERVER")) return false;
  for (const char* node : {"/dev/snd", "/dev/dsp", "/run/pulse/native"}) {
    if (exists(node)) return false;
  }
  if (set("XDG_RUNTIME_DIR")) {
    const std::string runtime = env("XDG_RUNTIME_DIR");
    for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
      if (exists(runtime + socket)) return false;
    }
  }
  return true;
#else
  (void)env;
  (void)exists;
  return false;  // elsewhere the system driver always opens, or fails fast
#endif
}

bool MixerAudioBackend::Open(std::string* error) {
  if (open_) return true;
  const bool none = NoSoundDeviceVisible([](const char* name) { return std::getenv(name); },
                                         [](const std::string& path) {
                                           std::error_code ec;
                                           return std::filesystem::exists(path, ec);
                                         });
  std::string why;
  if (none) {
    Log::Debug("audio: no sound device found; using the dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen(&why)) {
      if (error) *error = "dummy driver: " + why;
      return false;
    }
  } else if (!TryOpen(&why)) {
    Log::Warning("audio: no sound device (" + why + "); using the dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyWhy;
    if (!TryOpen(&dummyWhy)) {
      if (error) *error = why + "; dummy driver: " + dummyWhy;
      return false;
    }
  }
  int channels = 0;
  Mix_QuerySpec(&frequency_, &format_, &channels);
  deviceChannels_ = channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  Mix_AllocateChannels(kInitialChannels);
  owner_.assign(kInitialChannels, 0);
  open_ = true;
  return true;
}

void MixerAudioBackend::Close() {
  if (!open_) return;
  open_ = false;
  // At process exit the window backend may already have shut SDL down; the device is gone then.
  const bool deviceAlive = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  if (deviceAlive) Mix_HaltChannel(-1);
  for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached->chunk);
  chunks_.clear();
  if (deviceAlive) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

int MixerAudioBackend::ChannelCount() const { return open_ ? Mix_AllocateChannels(-1) : 0; }

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
  const int pitchKey = static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f));
  auto& slot = chunks_[{clip.get(), pitchKey}];
  if (slot && slot->clip.lock() == clip && slot->version == clip->Version()) return slot->chunk;
  if (slot) Mix_FreeChunk(slot->chunk);
  slot.reset();
  if (clip->Samples() == 0) return nullptr;

  // Pitch is a change of speed: feeding the samples at a scaled rate into the device's rate.
  const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->Frequency() * (pitchKey / 100.0))));
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()), sourceRate,
                                               format_, static_cast<Uint8>(deviceChannels_), frequency_);
  if (!stream) {
    Log::Error("audio: cannot convert " + clip->Name() + ": " + SDL_GetError());
    return nullptr;
  }
  const auto& data = clip->Data();
  SDL_AudioStreamPut(stream, data.data(), static_cast<int>(data.size() * sizeof(float)));
  SDL_AudioStreamFlush(stream);
  auto cached = std::make_unique<CachedChunk>();
  cached->bytes.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
  const int got = SDL_AudioStreamGet(stream, cached->bytes.data(), static_cast<int>(cached->bytes.size()));
  SDL_FreeAudioStream(stream);
  if (got <= 0) return nullptr;
  cached->bytes.resize(static_cast<size_t>(got));
  cached->chunk = Mix_QuickLoad_RAW(cached->bytes.data(), static_cast<Uint32>(cached->bytes.size()));
  if (!cached->chunk) return nullptr;
  cached->clip = clip;
  cached->version = clip->Version();
  slot = std::move(cached);
  return slot->chunk;
}

VoiceId MixerAudioBackend::Start(const VoiceRequest& request) {
  if (!open_ || !request.clip) return 0;
  Mix_Chunk* chunk = ChunkFor(request.clip, request.pitch);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
  if (channel < 0) {
    // Every channel is busy: add as many again and retry once.
    const int count = Mix_AllocateChannels(-1);
    Mix_AllocateChannels(std::max(kInitialChannels, count * 2));
    owner_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)), 0);
    channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
  }
  if (channel < 0) {
    Log::Warning(std::string("audio: cannot play ") + request.clip->Name() + ": " + Mix_GetError());
    return 0;
  }
  if (static_cast<size_t>(channel) >= owner_.size()) owner_.resize(static_cast<size_t>(channel) + 1, 0);
  const VoiceId id = next_++;
  owner_[static_cast<size_t>(channel)] = id;
  ApplyMix(channel, request.mix);
  if (request.paused) PauseChannel(channel);
  return id;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (size_t c = 0; c < owner_.size(); ++c) {
    if (owner_[c] == voice) return static_cast<int>(c);
  }
  return -1;
}

void MixerAudioBackend::ApplyMix(int channel, const VoiceMix& mix) {
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(mix.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Constant level on the near side, the far side turned down: a centred voice is untouched.
  const float pan = std::clamp(mix.pan, -1.0f, 1.0f);
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(channel, left, right);
}

void MixerAudioBackend::SetMix(VoiceId voice, const VoiceMix& mix) {
  if (int c = ChannelOf(voice); c >= 0) ApplyMix(c, mix);
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  const int c = ChannelOf(voice);
  if (c < 0) return;
  if (paused) {
    PauseChannel(c);
  } else {
    Mix_Resume(c);
  }
}

void MixerAudioBackend::Stop(VoiceId voice, double /*time*/) {
  // The channel may have finished on its own and been taken by a newer voice: only the owner halts it.
  const int c = ChannelOf(voice);
  if (c < 0) return;
  Mix_HaltChannel(c);
  owner_[static_cast<size_t>(c)] = 0;
}

void MixerAudioBackend::EndFrame() {
  // A dead clip has no voice left in the audio system; freeing its chunk also halts any channel
  // that still plays out its tail.
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second && !it->second->clip.expired()) {
      ++it;
      continue;
    }
    if (it->second) Mix_FreeChunk(it->second->chunk);
    it = chunks_.erase(it);
  }
}

}  // namespace engine
