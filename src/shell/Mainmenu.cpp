// Mainmenu: entry sequence, coins, sound switch, play and outside pages.
#include "shell/Mainmenu.h"

#include "ads/AdsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Registrar.h"
#include "platform/device/Application.h"
#include "platform/files/Settings.h"
#include "platform/tween/Ease.h"
#include "platform/ui/UiTweens.h"
#include "shell/PrefKeys.h"
#include "shell/loading.h"

using namespace engine;

// Prepares the menu on entry and answers its buttons. On a first run Start stores the volume
// default before anything reads it, then draws the coin label and the sound switch from the store.
// The two sound buttons write 0 or 1 and leave the effect to CheckAudio, so the listener and the
// visible button follow the stored value. Play hands the scene change to the scene's loader, and
// the remaining buttons open pages whose addresses come from links.json.
void Mainmenu::Start() {
  if (PrefKeys::Read(PrefKeys::FirstInGame) == 0) {
    PrefKeys::Write(PrefKeys::Volume, 1);
    PrefKeys::Write(PrefKeys::FirstInGame, 1);
  }
  AdsManager::Analytics("MainMenu");
  UpdateCoins();
  CheckAudio();
}

void Mainmenu::UpdateCoins() {
  Text* label = Cointext.Get();
  if (!label) return;
  // A stored Cash of 250 gives "$250"; a store without the key reads 0 and gives "$0".
  const std::string to = "$" + std::to_string(PrefKeys::Read(PrefKeys::Cash));
  tween::TextTo(*label, to, 1.0f, true).SetEase(Ease::InOutCirc);
}

void Mainmenu::CheckAudio() {
  const int32_t volume = PrefKeys::Read(PrefKeys::Volume);
  AudioListener::SetVolume(static_cast<float>(volume));
  // The tests are opposites, so of the two buttons one is active at a time: volume 0 shows
  // VolumeOff, another value shows VolumeOn.
  if (Button* off = VolumeOff.Get()) off->GetGameObject().SetActive(volume == 0);
  if (Button* on = VolumeOn.Get()) on->GetGameObject().SetActive(volume != 0);
}

void Mainmenu::MakeVolumeOff() {
  PrefKeys::Write(PrefKeys::Volume, 0);
  CheckAudio();
}

void Mainmenu::MakeVolumeOn() {
  PrefKeys::Write(PrefKeys::Volume, 1);
  CheckAudio();
}

void Mainmenu::Play() {
  // The coroutine is started on the loader, not on the menu. In a scene without a loader no load
  // starts, yet the event, the click sound and the ad request still follow.
  if (loading* l = loading::instance()) l->StartCoroutine(l->Loader("Gameplay"));
  AdsManager::Analytics("ClickedPlayButton");
  PlayButtonSFX();
  AdsManager::Interstitial_Ad();
}

void Mainmenu::PlayButtonSFX() {
  if (AudioSource* source = UIsoundSource.Get(); source && UIsoundClip) source->PlayOneShot(UIsoundClip);
}

void Mainmenu::RateUS() { Application::OpenURL(Settings::GetString("links.json", "RateUs", "")); }
void Mainmenu::MoreGames() { Application::OpenURL(Settings::GetString("links.json", "MoreGames", "")); }
void Mainmenu::Privacy() { Application::OpenURL(Settings::GetString("links.json", "Privacy", "")); }

void Mainmenu::Reflect(TypeBuilder<Mainmenu>& t) {
  t.Field("Cointext", &Mainmenu::Cointext)
      .Field("VolumeOn", &Mainmenu::VolumeOn)
      .Field("VolumeOff", &Mainmenu::VolumeOff)
      .Field("UIsoundSource", &Mainmenu::UIsoundSource)
      .Field("UIsoundClip", &Mainmenu::UIsoundClip)
      .Operation("UpdateCoins", &Mainmenu::UpdateCoins)
      .Operation("CheckAudio", &Mainmenu::CheckAudio)
      .Operation("MakeVolumeOff", &Mainmenu::MakeVolumeOff)
      .Operation("MakeVolumeOn", &Mainmenu::MakeVolumeOn)
      .Operation("Play", &Mainmenu::Play)
      .Operation("PlayButtonSFX", &Mainmenu::PlayButtonSFX)
      .Operation("RateUS", &Mainmenu::RateUS)
      .Operation("MoreGames", &Mainmenu::MoreGames)
      .Operation("Privacy", &Mainmenu::Privacy);
}

BC_REGISTER(Mainmenu)
