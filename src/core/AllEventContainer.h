// The scene-wide events the gameplay fires: start, tutorial or free play, customer orders, day
// complete and day failed. Their listener lists are scene data.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

class AllEventContainer : public engine::Behaviour {
  ENGINE_TYPE(AllEventContainer, engine::Behaviour)

 public:
  // The first container created; re-filled by the next scene's.
  static AllEventContainer* instance();

  engine::SceneEvent OnStart;
  engine::SceneEvent OnTutorialPlayGame;
  engine::SceneEvent AfterCompletingTutorial;
  engine::SceneEvent OnReachAiGiveOrder;
  engine::SceneEvent CompleteLevelevent;
  engine::SceneEvent FailingEvents;

  void Awake() override;
  static void Reflect(engine::TypeBuilder<AllEventContainer>& t);

 private:
  static inline engine::Ref<AllEventContainer> instance_;
};
