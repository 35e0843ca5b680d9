// The shared part of widgets a player presses (buttons, sliders): the interactable switch, which
// panel groups can override, and the colour tint of the target graphic for the normal, pressed and
// disabled states, faded in real time so menus work while the game is paused.
#pragma once

#include "platform/core/Reflection.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class Selectable : public UiBehaviour, public PointerDownHandler, public PointerUpHandler {
  ENGINE_TYPE(Selectable, UiBehaviour)

 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when empty
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of real time

  uint32_t Roles() const override { return kUiRoleSelectable; }

  // Its own switch and every panel group above it allow interaction (checked now).
  bool IsInteractable() const;
  // A pointer went down on it and has not been released.
  bool IsPressed() const { return pressed_; }
  // For scene events.
  void SetInteractable(bool value) { interactable = value; }
  // The tint the target graphic is heading for in the current state.
  Color StateColor() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  // The layout pass reports what the panel groups above allow, so tints need no walk each frame.
  void SetGroupsAllowInteraction(bool allow) { groupsAllow_ = allow; }

  static void Reflect(TypeBuilder<Selectable>& t);

 private:
  void ApplyTint(bool instant);
  bool pressed_ = false;
  bool groupsAllow_ = true;
  Color tint_{1, 1, 1, 1};
  Color fadeFrom_{1, 1, 1, 1};
  Color fadeTo_{1, 1, 1, 1};
  float fadeElapsed_ = 0;
};

}  // namespace engine
