// The game's built-in sound effects, synthesised in code so every scene has sound before any
// recorded file exists. Loaded by name as "synth:click", "synth:coin" and so on.
#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SynthClips {
 public:
  // Rate of every built-in effect; mono.
  static constexpr int kFrequency = 44100;

  // A fresh clip for a built-in name ("click", "pop", "sizzle", "coin", "whoosh", "cheer", "chime",
  // "step", "beep", and "music", a shop tune that loops), named after it; null for any other name. The same name always gives the same
  // samples. "sizzle" loops without a seam.
  static std::shared_ptr<AudioClip> Make(const std::string& name);
  static const std::vector<std::string>& Names();
};

}  // namespace engine
