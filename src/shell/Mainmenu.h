// The main menu: first-start defaults, the coin label, the sound switch, the play button and the
// store and privacy pages.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class Mainmenu : public engine::Behaviour {
  ENGINE_TYPE(Mainmenu, engine::Behaviour)

 public:
  engine::Ref<engine::Text> Cointext;
  engine::Ref<engine::Button> VolumeOn;
  engine::Ref<engine::Button> VolumeOff;
  engine::Ref<engine::AudioSource> UIsoundSource;
  std::shared_ptr<engine::AudioClip> UIsoundClip;

  // The entry sequence when the menu scene starts.
  void Start() override;

  void UpdateCoins();
  void CheckAudio();
  void MakeVolumeOff();
  void MakeVolumeOn();
  void Play();
  void PlayButtonSFX();
  void RateUS();
  void MoreGames();
  void Privacy();

  static void Reflect(engine::TypeBuilder<Mainmenu>& t);
};
