// Menus on a gamepad: the d-pad moves a focus between the buttons of the menu on screen, A presses
// the focused one and B presses its "Back" (or "Resume") button. The menu on screen is the first
// of `Layers` (top first) that is shown, else `Root`; without either nothing is navigable (the
// gameplay HUD, whose buttons the face buttons press directly). The focus frame (`Highlight`)
// sits over the focused button while the pad is the input in use.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

class MenuNavigator : public engine::Behaviour {
  ENGINE_TYPE(MenuNavigator, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::GameObject>> Layers;
  engine::Ref<engine::GameObject> Root;
  engine::Ref<engine::RectTransform> Highlight;

  void Update() override;

  // The button with the focus now (null when none).
  engine::Button* Focused() const { return focused_.Get(); }
  // The buttons that can take the focus now, in the menu on screen.
  std::vector<engine::Button*> Candidates() const;

  static void Reflect(engine::TypeBuilder<MenuNavigator>& t);

 private:
  void MoveFocus(engine::Vector2 direction, const std::vector<engine::Button*>& candidates);
  void PlaceHighlight();
  engine::Ref<engine::Button> focused_;
  engine::Ref<engine::GameObject> scope_;
};
