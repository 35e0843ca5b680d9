// A swinging door: its trigger volumes call Check as someone comes near, the door swings a quarter
// turn away from them and the triggers go quiet; Closeback swings it shut and arms them again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

#include <vector>

class UIManager;

class DoorScript : public engine::Behaviour {
  ENGINE_TYPE(DoorScript, engine::Behaviour)

 public:
  engine::Ref<UIManager> UI;
  std::vector<engine::Ref<engine::GameObject>> Triggers;

  void Start() override;

  // Opens to +90 degrees about the vertical (status true) or to -90 (false) in half a second.
  void Check(bool status);
  // After a second, swings shut and shows the triggers again.
  engine::Routine Closeback();
  void StartCloseback();
  void Test() {}

  static void Reflect(engine::TypeBuilder<DoorScript>& t);

 private:
  engine::Routine LookUpLater();
};
