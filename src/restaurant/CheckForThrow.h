// The probe volume on a food box: while the box is carried and the probe touches anything on the
// default layer (a wall, a shelf), the throw button is withdrawn, so boxes are not thrown through
// walls. Sits on the box's Trigger object, which is switched off once the box is empty.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class GetPicker;

class CheckForThrow : public engine::Behaviour {
  ENGINE_TYPE(CheckForThrow, engine::Behaviour)

 public:
  engine::Ref<GetPicker> Picker;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<CheckForThrow>& t);

 private:
  void ShowThrow(engine::Collider& other, bool show);
};
