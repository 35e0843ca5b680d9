// PauseOnShow: the freeze and its release.
#include "ads/PauseOnShow.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"

using namespace engine;

// Pauses the audio listener and slows time while the component is enabled. PauseApp and OnDisable
// share currentTimeScale, which carries the earlier scale from the freeze to the release.
void PauseOnShow::PauseApp(bool state) {
  if (state) {
    AudioListener::SetPause(true);
    // Read before it is overwritten: a game at 0.5 returns to 0.5.
    currentTimeScale = Time::TimeScale();
    Time::SetTimeScale(0.0001f);
  } else {
    AudioListener::SetPause(false);
    Time::SetTimeScale(currentTimeScale);
  }
}

void PauseOnShow::OnDisable() {
  AudioListener::SetPause(false);
  Time::SetTimeScale(currentTimeScale);
}

void PauseOnShow::Reflect(TypeBuilder<PauseOnShow>& t) { t.Operation("PauseApp", &PauseOnShow::PauseApp); }

BC_REGISTER(PauseOnShow)
