// Backend ownership and module registration.
#include "platform/audio/Audio.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <memory>

namespace engine {
namespace {
// Holds the one backend that sound plays into and swaps it between the in-memory recorder and the
// SDL2_mixer device. The slot starts with a recorder, so Audio::Backend() has an object to return
// even before Configure runs. A swap destroys the previous backend, so a reference taken from
// Backend() or Recorder() must not be kept across one.
std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  return backend;
}
}  // namespace

AudioBackend& Audio::Backend() { return *Current(); }

NullAudioBackend* Audio::Recorder() { return dynamic_cast<NullAudioBackend*>(Current().get()); }

void Audio::UseRecorder() {
  // An existing recorder stays in place, along with what it has recorded.
  if (Recorder()) return;
  Current() = std::make_unique<NullAudioBackend>();
}

bool Audio::UseDevice() {
  if (dynamic_cast<MixerAudioBackend*>(Current().get())) return true;
  auto device = std::make_unique<MixerAudioBackend>();
  std::string error;
  // Opened before it is installed: on failure the current backend stays untouched.
  if (!device->Open(&error)) {
    Log::Error("audio: cannot open any audio device, playing silently: " + error);
    return false;
  }
  Log::Debug("audio: SDL2_mixer on driver " + device->Driver() + " at " +
             std::to_string(device->Frequency()) + " Hz");
  Current() = std::move(device);
  return true;
}

void Audio::Configure(const AudioSettings& settings) {
  if (settings.useDevice) {
    UseDevice();
  } else {
    UseRecorder();
  }
}

void Audio::Shutdown() { UseRecorder(); }

void RegisterAudio() {
  static bool done = false;
  // A second call would add the default system again.
  if (done) return;
  done = true;
  RegisterEnum<AudioRolloffMode>(
      {{"Logarithmic", AudioRolloffMode::Logarithmic}, {"Linear", AudioRolloffMode::Linear}});
  RegisterAudioClipLoader();
  World::AddDefaultSystem([](World& w) { w.GetSystem<AudioSystem>(); });
}

}  // namespace engine
