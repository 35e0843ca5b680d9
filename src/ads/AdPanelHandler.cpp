// AdPanelHandler: the quiet period, the slider countdown and the reset.
#include "ads/AdPanelHandler.h"

#include <cstdio>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace engine;

AdPanelHandler* AdPanelHandler::instance() { return instance_.Get(); }

// A duplicate removes only this component and leaves its game object in place.
void AdPanelHandler::Awake() {
  if (instance_ && instance_.Get() != this) {
    World::Current().Destroy(this);
    return;
  }
  instance_ = Ref<AdPanelHandler>(this);
}

void AdPanelHandler::OnDestroy() {
  if (instance_.Get() == this) instance_ = {};
}

void AdPanelHandler::Start() {
  // Keeps the configured wait, since `Update` counts `adTimer` itself down and `ResetAll` needs
  // the starting value again.
  defaultTimer = adTimer;
  if (adSlider) {
    adSlider->maxValue = adSliderValue;
    adSlider->SetValueWithoutNotify(adSliderValue);
  }
  countdownRunning_ = false;
}

// Runs two phases: the quiet wait brings `adTimer` down to `minValue`, then the panel opens and
// the slider countdown begins in that same frame. Both fall by `deductionSpeed` per second, so at
// speed 2 a wait of 10 above `minValue` takes about 5 seconds.
void AdPanelHandler::Update() {
  if (instance_.Get() != this) return;
  if (startTimer && !StopTime) {
    if (adTimer <= minValue) {
      adTimer = 0;
      startTimer = false;
      if (adPanel) adPanel->SetActive(true);
      countdownRunning_ = true;
    } else {
      adTimer -= Time::DeltaTime() * deductionSpeed;
    }
  }
  if (countdownRunning_) CountdownStep();
}

void AdPanelHandler::CountdownStep() {
  if (!adSlider) {
    countdownRunning_ = false;
    return;
  }
  // Zero is tested before subtracting, so the frame that reaches zero still shows "0" and the next
  // one closes the panel and calls `Ads`. The clamp below keeps the value from passing zero and
  // missing this test.
  if (math::Approximately(adSlider->Value(), 0)) {
    countdownRunning_ = false;
    ResetAll();
    if (GameManager* gm = GameManager::Instance()) gm->Ads();
    return;
  }
  adSlider->SetValue(std::max(0.0f, adSlider->Value() - Time::DeltaTime() * deductionSpeed));
  if (SliderCountdownTxt) {
    char buf[32];
    // Rounds to the nearest whole number: 4.6 shows as "5", 0.4 as "0".
    std::snprintf(buf, sizeof buf, "%.0f", adSlider->Value());
    SliderCountdownTxt->text = buf;
  }
}

void AdPanelHandler::ResetAll() {
  startTimer = true;
  adTimer = defaultTimer;
  if (adPanel) adPanel->SetActive(false);
  isPause = false;
  countdownRunning_ = false;  // a fresh countdown, not yet started
  // Tested after the panel is hidden: if this object sits under the panel it is inactive by now,
  // and the refill is not started.
  if (GetGameObject().ActiveInHierarchy()) StartCoroutine(RestoreSlider());
}

// The slider keeps its old value for two seconds after a reset, then refills without notifying its
// listeners.
Routine AdPanelHandler::RestoreSlider() {
  co_await WaitForSeconds(2);
  if (adSlider) {
    adSlider->maxValue = adSliderValue;
    adSlider->SetValueWithoutNotify(adSliderValue);
  }
}

void AdPanelHandler::HandlSliderVlaue() { countdownRunning_ = true; }

// Either argument stops the countdown; passing false does not resume it, `HandlSliderVlaue` does.
// The quiet wait is not affected.
void AdPanelHandler::PauseBool(bool state) {
  isPause = state;
  countdownRunning_ = false;
}

void AdPanelHandler::Reflect(TypeBuilder<AdPanelHandler>& t) {
  t.Field("adPanel", &AdPanelHandler::adPanel)
      .Field("adTimer", &AdPanelHandler::adTimer)
      .Field("deductionSpeed", &AdPanelHandler::deductionSpeed)
      .Field("adSliderValue", &AdPanelHandler::adSliderValue)
      .Field("SliderCountdownTxt", &AdPanelHandler::SliderCountdownTxt)
      .Field("minValue", &AdPanelHandler::minValue)
      .Field("adSlider", &AdPanelHandler::adSlider)
      .Operation("ResetAll", &AdPanelHandler::ResetAll)
      .Operation("HandlSliderVlaue", &AdPanelHandler::HandlSliderVlaue)
      .Operation("StopTimer", &AdPanelHandler::StopTimer)
      .Operation("PauseBool", &AdPanelHandler::PauseBool);
}

BC_REGISTER(AdPanelHandler)
