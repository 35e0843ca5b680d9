// A push button: a click (press and release on it) calls its listeners, persistent ones from
// scene data first, then those added at run time; nothing happens while it is not interactable.
#pragma once

#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
  ENGINE_TYPE(Button, Selectable)

 public:
  SceneEvent onClick;

  void OnPointerClick(PointerEventData& e) override;
  // What a click does: the listeners, if the button is interactable. Also callable from code and
  // from scene events (keyboard shortcuts for the HUD's buttons).
  void Press();

  static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace engine
