// The full-screen cover that fades the view in and out, and the component that asks it to.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PanelGroup.h"

enum class FadingMode { FadeOut = 0, FadeIn = 1 };

class Fading : public engine::Behaviour {
  ENGINE_TYPE(Fading, engine::Behaviour)

 public:
  static Fading* Instance();

  bool InitFromGameManager = true;
  engine::Ref<engine::PanelGroup> Fader;
  bool FadeOutOnLoad = true;
  engine::SceneEvent OnFadeEnd;

  void Awake() override;
  void Start() override;
  void Init();
  // Cancels a running fade and starts a new one.
  void DoFading(FadingMode Mode, float Speed, float wait);
  void DoFadingDo() { DoFading(FadingMode::FadeOut, 1, 1); }
  engine::Routine FadingNumerator(FadingMode Mode, float Speed, float wait);

  static void Reflect(engine::TypeBuilder<Fading>& t);

 private:
  static inline engine::Ref<Fading> _Instance;
};

class FadeCall : public engine::Behaviour {
  ENGINE_TYPE(FadeCall, engine::Behaviour)

 public:
  FadingMode Mode = FadingMode::FadeOut;
  float Speed = 1;
  float wait = 1;
  engine::SceneEvent OnFadeEvent;

  // Starts the fade, then makes this component's event the one the fade fires.
  void Fade();

  static void Reflect(engine::TypeBuilder<FadeCall>& t);
};
