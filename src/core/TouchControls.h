// The look of the phone-style controls: the walking stick at the lower left (it moves to where the
// thumb lands, and its knob follows the thumb) and the look zone on the right half of the screen.
// Shown only when the mouse acts as a touch or the screen has been touched. They take no touches
// themselves: the player's controller reads the fingers.
#pragma once

#include "core/FirstPersonController.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

class TouchControls : public engine::Behaviour {
  ENGINE_TYPE(TouchControls, engine::Behaviour)

 public:
  engine::Ref<FirstPersonController> Controller;
  engine::Ref<engine::RectTransform> Stick;  // the ring; its parent spans the screen
  engine::Ref<engine::RectTransform> Knob;   // a child of the ring
  engine::Ref<engine::GameObject> LookZone;
  engine::Vector2 RestPosition{-440, -170};  // where the ring waits (anchored position)

  void Update() override;
  // Whether the controls are on screen now.
  bool Shown() const { return shown_; }

  static void Reflect(engine::TypeBuilder<TouchControls>& t);

 private:
  void Show(bool shown);
  bool shown_ = false;
  bool touched_ = false;
  bool applied_ = false;
};
