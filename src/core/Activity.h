// One playable situation of a level: where the player starts and what its scene events switch on.
// Every activity starts inactive; the activity manager switches on the level's one.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"

class UIManager;

class Activity : public engine::Behaviour {
  ENGINE_TYPE(Activity, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> PlayerInitPosition;
  int Cash = 100;
  float OnInitDelayTimer = 0;
  float OnCompleteDelayTimer = 0;
  engine::SceneEvent OnInit;
  engine::SceneEvent OnComplete;
  engine::SceneEvent OnFailed;
  engine::Ref<UIManager> UI;

  void Awake() override;
  void OnEnable() override;

  void Init();
  void OnActivityInit();
  engine::Routine OnActivityInitIEnumerator(float timer);
  // Completes after `delay` seconds of scaled time.
  void ActivityComplete(float delay);
  void ActivityComplete();
  void ActivityFailed();

  static void Reflect(engine::TypeBuilder<Activity>& t);

 private:
  engine::Routine CompleteAfter(float delay);
};

// The manager used to be declared here; code that reached it through this header still does.
#include "core/ActivityManager.h"
