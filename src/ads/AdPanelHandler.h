// The ad countdown panel: after a quiet period (game time, so a paused game holds it) the panel
// opens with a countdown slider; when the slider runs out an interstitial is asked for and the
// cycle starts over. The cut-scene skip resets it too.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

class AdPanelHandler : public engine::Behaviour {
  ENGINE_TYPE(AdPanelHandler, engine::Behaviour)

 public:
  static AdPanelHandler* instance();

  engine::Ref<engine::GameObject> adPanel;
  float adTimer = 50;
  float deductionSpeed = 0.01f;
  float adSliderValue = 5;
  engine::Ref<engine::Text> SliderCountdownTxt;
  float minValue = 0;
  engine::Ref<engine::Slider> adSlider;
  bool isPause = false;
  float defaultTimer = 0;
  bool startTimer = true;
  bool StopTime = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ResetAll();
  // Starts (or continues) the countdown.
  void HandlSliderVlaue();
  void StopTimer(bool state) { StopTime = state; }
  // Holds the countdown where it is.
  void PauseBool(bool state);
  // Whether the countdown routine runs now.
  bool CountdownRunning() const { return countdownRunning_; }

  static void Reflect(engine::TypeBuilder<AdPanelHandler>& t);

 private:
  void CountdownStep();
  engine::Routine RestoreSlider();
  bool countdownRunning_ = false;
  static inline engine::Ref<AdPanelHandler> instance_;
};
