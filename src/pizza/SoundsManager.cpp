// SoundsManager: one-shot cues on the shared source.
#include "pizza/SoundsManager.h"

#include "platform/core/Asset.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"

using namespace engine;

// Routes the pizza task's cues to one audio source through a single registered manager. Awake
// claims the static slot, and other handlers then call Cue with a pointer to one of the play or
// stop methods, which runs on whichever manager holds the slot. The play methods end in PlayCue.
Ref<SoundsManager> SoundsManager::instance;

void SoundsManager::Awake() {
  SoundsManager* first = instance.Get();
  // An empty reference means the slot is free, so a later scene's manager can claim it. A newcomer
  // that finds another live manager destroys itself and leaves the slot alone.
  if (first && first != this) {
    World::Current().Destroy(this);
    return;
  }
  instance = Ref<SoundsManager>(this);
}

void SoundsManager::PlayCue(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = audioSource.Get();
  // A cue with no clip or no source assigned is skipped silently, which also covers a load by name
  // that returns null.
  if (!source || !clip) return;
  source->PlayOneShot(clip);
}

void SoundsManager::PlayDesireSoudNamed(const std::string& clipName) {
  PlayCue(AssetDatabase::Load<AudioClip>(clipName));
}

void SoundsManager::StopDesireSoud() {
  // Only audioSource is stopped; uiSource is left as it is.
  if (AudioSource* source = audioSource.Get()) source->Stop();
}

void SoundsManager::Cue(void (SoundsManager::*cue)()) {
  if (SoundsManager* s = instance.Get()) (s->*cue)();
}

void SoundsManager::Reflect(TypeBuilder<SoundsManager>& t) {
  // The operation PlayDesireSoud is bound to the variant that takes an asset name, not to the C++
  // method of that name, which takes a clip.
  t.Field("MixerSound", &SoundsManager::MixerSound)
      .Field("PopInSound", &SoundsManager::PopInSound)
      .Field("PopOutSond", &SoundsManager::PopOutSond)
      .Field("Pop", &SoundsManager::Pop)
      .Field("UIClickSound", &SoundsManager::UIClickSound)
      .Field("ketchupSquish", &SoundsManager::ketchupSquish)
      .Field("expandingSauce", &SoundsManager::expandingSauce)
      .Field("victorySfX", &SoundsManager::victorySfX)
      .Field("ovenButtonsfx", &SoundsManager::ovenButtonsfx)
      .Field("audioSource", &SoundsManager::audioSource)
      .Field("uiSource", &SoundsManager::uiSource)
      .Operation("PlayPopInSound", &SoundsManager::PlayPopInSound)
      .Operation("PlayPopOutSound", &SoundsManager::PlayPopOutSound)
      .Operation("PlayPopSound", &SoundsManager::PlayPopSound)
      .Operation("PlayMixerSound", &SoundsManager::PlayMixerSound)
      .Operation("PlayUIClickSound", &SoundsManager::PlayUIClickSound)
      .Operation("PlayKetchupSoud", &SoundsManager::PlayKetchupSoud)
      .Operation("PlaySauceExpandSound", &SoundsManager::PlaySauceExpandSound)
      .Operation("PlayVictorySfx", &SoundsManager::PlayVictorySfx)
      .Operation("PlayOvenButtonSfx", &SoundsManager::PlayOvenButtonSfx)
      .Operation("PlayDesireSoud", &SoundsManager::PlayDesireSoudNamed)
      .Operation("StopDesireSoud", &SoundsManager::StopDesireSoud);
}

BC_REGISTER(SoundsManager)
