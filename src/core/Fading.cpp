// Fading: the cover's fade routine with its float-tolerance stop rule.
#include "core/Fading.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ClassInstance.h"
#include "core/GameManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

using namespace engine;

// Fades a full-screen cover, one fade at a time. The opening fade starts either from the game
// manager's init list, which Awake joins, or from Start, as InitFromGameManager decides. Every
// fade goes through DoFading, which drops the running coroutine and starts FadingNumerator afresh.
Fading* Fading::Instance() { return FindClassInstance(_Instance); }

void Fading::Awake() {
  if (!_Instance) _Instance = Ref<Fading>(this);
  if (InitFromGameManager) {
    if (GameManager* gm = GameManager::Instance()) gm->m_InitAllBehavior.Add(this, &Fading::Init);
  }
}

void Fading::Start() {
  if (!InitFromGameManager && FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1, 1);
}

void Fading::Init() {
  if (FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1, 1);
}

void Fading::DoFading(FadingMode Mode, float Speed, float wait) {
  StopAllCoroutines();
  StartCoroutine(FadingNumerator(Mode, Speed, wait));
}

namespace {
// Equal within the larger of 1e-6 times the larger magnitude and 8 times the smallest float.
bool NearlyEqual(float a, float b) {
  // The tiny floor matters at a target of 0: with both values 0 the relative part is 0, and the
  // strict comparison would never succeed.
  const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return std::abs(b - a) < tolerance;
}
}  // namespace

Routine Fading::FadingNumerator(FadingMode Mode, float Speed, float wait) {
  PanelGroup* cover = Fader.Get();
  if (!cover) co_return;
  cover->SetBlocksRaycasts(true);
  cover->SetAlpha(Mode == FadingMode::FadeOut ? 1.0f : 0.0f);
  cover->GetGameObject().SetActive(true);
  co_await WaitForSeconds(wait);
  const float target = Mode == FadingMode::FadeOut ? 0.0f : 1.0f;
  // Fires after the wait and before the alpha moves. FadeCall can therefore assign its event just
  // after DoFading, while the wait is still running.
  OnFadeEnd.Invoke();
  while (true) {
    // Fetched anew after each suspension, since the cover may have been destroyed meanwhile.
    cover = Fader.Get();
    if (!cover) co_return;
    if (NearlyEqual(cover->alpha, target)) {
      cover->SetAlpha(target);
      cover->SetBlocksRaycasts(false);
      co_return;
    }
    // Speed is alpha per second: at 2, the full way from 1 to 0 takes half a second.
    cover->SetAlpha(math::MoveTowards(cover->alpha, target, Speed * Time::DeltaTime()));
    co_await NextFrame();
  }
}

void Fading::Reflect(TypeBuilder<Fading>& t) {
  t.Field("InitFromGameManager", &Fading::InitFromGameManager)
      .Field("Fader", &Fading::Fader)
      .Field("FadeOutOnLoad", &Fading::FadeOutOnLoad)
      .Field("OnFadeEnd", &Fading::OnFadeEnd)
      .Operation("DoFadingDo", &Fading::DoFadingDo);
}

BC_REGISTER(Fading)
BC_REGISTER_ENUM(FadingMode, {{"FadeOut", FadingMode::FadeOut}, {"FadeIn", FadingMode::FadeIn}})
