// The pizza task's sound cues: every cue is a one-shot on one shared source, so cues overlap and a
// single Stop silences them all. One per scene; a second one removes itself.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class SoundsManager : public engine::Behaviour {
  ENGINE_TYPE(SoundsManager, engine::Behaviour)

 public:
  // The scene's one manager; empty for objects of an earlier scene.
  static engine::Ref<SoundsManager> instance;

  std::shared_ptr<engine::AudioClip> MixerSound;
  std::shared_ptr<engine::AudioClip> PopInSound;
  std::shared_ptr<engine::AudioClip> PopOutSond;
  std::shared_ptr<engine::AudioClip> Pop;
  std::shared_ptr<engine::AudioClip> UIClickSound;
  std::shared_ptr<engine::AudioClip> ketchupSquish;
  std::shared_ptr<engine::AudioClip> expandingSauce;
  std::shared_ptr<engine::AudioClip> victorySfX;
  std::shared_ptr<engine::AudioClip> ovenButtonsfx;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> uiSource;

  void Awake() override;

  void PlayPopInSound() { PlayCue(PopInSound); }
  void PlayPopOutSound() { PlayCue(PopOutSond); }
  void PlayPopSound() { PlayCue(Pop); }
  void PlayMixerSound() { PlayCue(MixerSound); }
  void PlayUIClickSound() { PlayCue(UIClickSound); }
  void PlayKetchupSoud() { PlayCue(ketchupSquish); }
  void PlaySauceExpandSound() { PlayCue(expandingSauce); }
  void PlayVictorySfx() { PlayCue(victorySfX); }
  void PlayOvenButtonSfx() { PlayCue(ovenButtonsfx); }
  void PlayDesireSoud(std::shared_ptr<engine::AudioClip> clip) { PlayCue(clip); }
  // The scene-event form: the clip by asset name ("synth:pop", "sounds/oven.ogg").
  void PlayDesireSoudNamed(const std::string& clipName);
  void StopDesireSoud();

  // Plays a cue through the scene's manager when there is one; silent otherwise.
  static void Cue(void (SoundsManager::*cue)());

  static void Reflect(engine::TypeBuilder<SoundsManager>& t);

 private:
  void PlayCue(const std::shared_ptr<engine::AudioClip>& clip);
};
