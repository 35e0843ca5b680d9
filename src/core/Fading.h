// The full-screen cover that fades the view in and out.
#pragma once

#include "core/FadingMode.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PanelGroup.h"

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

// FadeCall used to be declared here; code that reached it through this header still does.
#include "core/FadeCall.h"
