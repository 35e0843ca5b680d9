// StepTrigger: a foot's ground contacts.
#include "core/StepTrigger.h"

#include "core/StepsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Collider.h"

using namespace engine;

void StepTrigger::Reflect(TypeBuilder<StepTrigger>& t) {
  t.Field("m_SoundType", &StepTrigger::m_SoundType).Field("StepAudio", &StepTrigger::StepAudio).Field("Wait", &StepTrigger::Wait);
}

void StepTrigger::Awake() {
  _StepsManager = Ref<StepsManager>(GetGameObject().GetComponentInParent<StepsManager>());
  AudioSource* audio = StepAudio.Get();
  // The source is the assigned one, else one on this object, else a new one; only a new one has
  // playOnAwake turned off here.
  if (!audio) audio = GetComponent<AudioSource>();
  if (!audio) {
    audio = GetGameObject().AddComponent<AudioSource>();
    audio->playOnAwake = false;
  }
  StepAudio = Ref<AudioSource>(audio);
  // The enum value doubles as the blend, 0 for 2D and 1 for 3D, so its numbers must not change.
  audio->spatialBlend = static_cast<float>(static_cast<int>(m_SoundType));
  if (StepsManager* m = _StepsManager.Get()) audio->volume = m->StepsVolume;
}

void StepTrigger::OnTriggerEnter(Collider&) {
  // The manager must be called before the flag is set: EnterStep makes no mark or sound for a foot
  // whose hastrack is already true.
  if (StepsManager* m = _StepsManager.Get()) m->EnterStep(*this, Wait);
  hastrack = true;
}

void StepTrigger::OnTriggerExit(Collider&) { hastrack = false; }

BC_REGISTER(StepTrigger)
BC_REGISTER_ENUM(SoundType, {{"TwoDimensionSound", SoundType::TwoDimensionSound},
                             {"ThreeDimensionSound", SoundType::ThreeDimensionSound}})
