// The audio module's entry points: registration, the choice of backend for a run, and access to
// the recorder that headless runs and tests play into.
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"

#include <string>

namespace engine {

// How a run plays its sound.
struct AudioSettings {
  // False: every clip plays into the recorder (headless runs, tests); true: the sound card.
  bool useDevice = true;
};

class Audio {
 public:
  // The backend every world plays into; the recorder until a device backend is chosen.
  static AudioBackend& Backend();
  // The recorder when it is the backend in use, else null. Its record starts empty with each world.
  static NullAudioBackend* Recorder();
  // Switches to the recorder (closing any device).
  static void UseRecorder();
  // Opens the sound card through SDL2_mixer (the dummy driver when there is none). On failure keeps
  // the recorder, logs why and returns false.
  static bool UseDevice();
  // The recorder or the device, as the settings say. The program calls it once after parsing the
  // command line, before the world exists (ApplyRunOptions does).
  static void Configure(const AudioSettings& settings);
  // Closes the device before SDL shuts down; the recorder takes over.
  static void Shutdown();
};

// Registers AudioSource, AudioListener, the rolloff enum, the clip loader and the audio system as
// a default system of every world.
void RegisterAudio();

}  // namespace engine
