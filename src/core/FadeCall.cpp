// FadeCall: a fade started from scene data.
#include "core/FadeCall.h"

#include "core/Fading.h"
#include "platform/core/Registrar.h"

using namespace engine;

void FadeCall::Fade() {
  Fading* f = Fading::Instance();
  if (!f) return;
  f->DoFading(Mode, Speed, wait);
  f->OnFadeEnd = OnFadeEvent;  // shared: the fade fires this component's list
}

void FadeCall::Reflect(TypeBuilder<FadeCall>& t) {
  t.Field("Mode", &FadeCall::Mode)
      .Field("Speed", &FadeCall::Speed)
      .Field("wait", &FadeCall::wait)
      .Field("OnFadeEvent", &FadeCall::OnFadeEvent)
      .Operation("Fade", &FadeCall::Fade);
}

BC_REGISTER(FadeCall)
