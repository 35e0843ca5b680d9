// The scene's cut-scene keeper: which director is playing, the skip button and its confirmation
// panel. Skipping asks for a rewarded ad, then jumps to the last tenth of a second so the
// cut-scene ends the normal way (its end handling comes from the timeline itself).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Button.h"

class TimelineHandler;

class TimelineManager : public engine::Behaviour {
  ENGINE_TYPE(TimelineManager, engine::Behaviour)

 public:
  static TimelineManager* Instance();

  bool InitFromGameManager = true;
  engine::Ref<engine::Button> SkipButton;
  engine::Ref<engine::PlayableDirector> playableDirector;
  bool IsTimelinePlaying = false;
  engine::Ref<TimelineHandler> Player;
  engine::Ref<engine::GameObject> PanelForSkip;
  engine::Ref<engine::Button> yesButton;
  engine::Ref<engine::Button> NoBtn;

  void Awake() override;
  void Start() override;
  void Init();
  void SkipButtonHandler(bool skiable);
  void isTimeLine(bool status);
  void PlayFromTimelines(engine::PlayableDirector* director);
  void OpenSkipPanelAssurity();
  void SkipCutscene();

  static void Reflect(engine::TypeBuilder<TimelineManager>& t);

 private:
  static inline engine::Ref<TimelineManager> _Instance;
};
