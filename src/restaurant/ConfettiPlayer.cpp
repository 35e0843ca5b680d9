// ConfettiPlayer: the bursts.
#include "restaurant/ConfettiPlayer.h"

#include "platform/core/Registrar.h"

using namespace engine;

// Enabling the object starts a coroutine that switches on one entry of particles per 0.5 s step
// and stops itself by clearing NowPlay.
void ConfettiPlayer::OnEnable() {
  NowPlay = true;
  StartCoroutine(PlayBursts());
}

Routine ConfettiPlayer::PlayBursts() {
  while (NowPlay) {
    co_await WaitForSeconds(0.5f);
    // Tested before the burst is shown, so the last one still plays in this pass: with three
    // entries, Marker 2 ends the focus and then shows entry 2.
    if (Marker >= static_cast<int>(particles.size()) - 1) {
      NowPlay = false;
      if (CameraFocus* f = Focusing.Get()) f->FocusEnd();
    }
    if (Marker >= 0 && Marker < static_cast<int>(particles.size())) {
      if (GameObject* burst = particles[static_cast<size_t>(Marker)].Get()) burst->SetActive(true);
    }
    Marker += 1;
  }
}

void ConfettiPlayer::Reflect(TypeBuilder<ConfettiPlayer>& t) {
  t.Field("NowPlay", &ConfettiPlayer::NowPlay)
      .Field("particles", &ConfettiPlayer::particles)
      .Field("Focusing", &ConfettiPlayer::Focusing)
      .Field("Marker", &ConfettiPlayer::Marker);
}

BC_REGISTER(ConfettiPlayer)
