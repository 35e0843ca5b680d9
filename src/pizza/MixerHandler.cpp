// MixerHandler: blade, progress panel, confetti and transition.
#include "pizza/MixerHandler.h"

#include "pizza/SoundsManager.h"
#include "platform/core/Registrar.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Runs the mixer from its start to the handover. StartGrinder turns the grinder in an endless loop
// with sound and particles, until StopMixer ends that loop and opens the progress panel through
// ShowProgress. Five seconds later ShowTransition moves the text away, hides panel and confetti
// and activates the transition handler.
void MixerHandler::StartGrinder() {
  if (ParticleSystem* p = mixerParticle.Get()) {
    p->GetGameObject().SetActive(true);
    p->Play();
  }
  SoundsManager::Cue(&SoundsManager::PlayUIClickSound);
  SoundsManager::Cue(&SoundsManager::PlayMixerSound);
  if (ParticleSystem* p = flourPartilce.Get()) p->simulationSpeed = 100;
  if (Transform* g = grinder.Get()) {
    // FastBeyond360 lets a full 360 degree turn count as movement, and Incremental starts each
    // loop where the last one ended. The defaults give two turns a second.
    tween::LocalRotate(*g, rotateDirection, rotateDuration, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
  }
}

void MixerHandler::StopMixer() {
  // Drops the particles to a thousandth of the speed set by StartGrinder, from 100 to 0.1.
  if (ParticleSystem* p = flourPartilce.Get()) p->simulationSpeed = 0.1f;
  if (ParticleSystem* p = mixerParticle.Get()) p->GetGameObject().SetActive(false);
  // The blade's tween has no last loop, so it must be killed to stop.
  if (Transform* g = grinder.Get()) tween::KillTweensOf(g);
  ShowProgress(1);
  SoundsManager::Cue(&SoundsManager::PlayVictorySfx);
  SoundsManager::Cue(&SoundsManager::PlayUIClickSound);
  SoundsManager::Cue(&SoundsManager::StopDesireSoud);
}

// The state is a flag: 0 hides, every other value shows. The transition is scheduled in both
// cases.
void MixerHandler::ShowProgress(int state) {
  const bool on = state != 0;
  if (GameObject* g = progressPanel.Get()) g->SetActive(on);
  if (GameObject* text = progressText.Get()) {
    text->SetActive(on);
    // The confetti waits 0.75 s, until the text has grown to full size.
    tween::ScaleUniform(text->GetTransform(), 1, 0.75f).SetEase(Ease::OutBack).OnComplete([this, on] {
      if (GameObject* c = confetti.Get()) c->SetActive(on);
    });
  }
  Invoke("ShowTransition", 5);
}

void MixerHandler::ShowTransition() {
  GameObject* text = progressText.Get();
  auto done = [this] {
    if (GameObject* g = progressPanel.Get()) g->SetActive(false);
    if (GameObject* c = confetti.Get()) c->SetActive(false);
    if (TransitionHandler* t = transitionHandler.Get()) t->ActivateTransition();
  };
  // Without a text there is no tween to wait for, so the handover runs at once instead of being
  // lost.
  if (!text) {
    done();
    return;
  }
  tween::MoveY(text->GetTransform(), 100, 0.5f).SetEase(Ease::InBack).OnComplete(done);
}

void MixerHandler::Reflect(TypeBuilder<MixerHandler>& t) {
  t.Field("grinder", &MixerHandler::grinder)
      .Field("transitionHandler", &MixerHandler::transitionHandler)
      .Field("mixerParticle", &MixerHandler::mixerParticle)
      .Field("flourPartilce", &MixerHandler::flourPartilce)
      .Field("rotateDirection", &MixerHandler::rotateDirection)
      .Field("rotateDuration", &MixerHandler::rotateDuration)
      .Field("OnComplete", &MixerHandler::OnComplete)
      .Field("confetti", &MixerHandler::confetti)
      .Field("progressPanel", &MixerHandler::progressPanel)
      .Field("progressText", &MixerHandler::progressText)
      .Operation("StartGrinder", &MixerHandler::StartGrinder)
      .Operation("StopMixer", &MixerHandler::StopMixer)
      .Operation("ShowProgress", &MixerHandler::ShowProgress)
      .Operation("ShowTransition", &MixerHandler::ShowTransition);
}

BC_REGISTER(MixerHandler)
