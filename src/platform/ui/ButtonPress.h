// The press animation of a button with depth: while the button on the same object is held down,
// its face (a child rectangle drawn over a darker base) sinks by `depth` canvas units and back up
// when released, eased in real time so it works in a paused game. A locked badge (a level card's
// lock) shows while the button cannot be pressed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Selectable;

class ButtonPress : public Behaviour {
  ENGINE_TYPE(ButtonPress, Behaviour)

 public:
  Ref<RectTransform> face;
  float depth = 6;         // how far the face sinks when pressed
  float speed = 40;        // how quickly it follows (1 / seconds)
  Ref<GameObject> lockedBadge;  // active exactly while the button is not interactable

  // How far the face is down now (0 up, `depth` fully pressed).
  float Sunk() const { return sunk_; }

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<ButtonPress>& t);

 private:
  Ref<Selectable> button_;
  Vector2 rest_{0, 0};
  float sunk_ = 0;
};

}  // namespace engine
