// Interactable checks and tint transitions.
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/ui/PanelGroup.h"

#include <algorithm>

namespace engine {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("colorMultiplier", &Selectable::colorMultiplier)
      .Field("fadeDuration", &Selectable::fadeDuration)
      .Operation("SetInteractable", &Selectable::SetInteractable);
}

// Asks the panel groups at the moment of the call, whereas StateColor relies on the last reported
// groupsAllow_.
bool Selectable::IsInteractable() const {
  return interactable && PanelGroup::EffectOn(GetGameObject()).interactable;
}

Color Selectable::StateColor() const {
  Color c = normalColor;
  // Disabled wins over pressed, so a widget switched off while held shows the disabled colour.
  if (!interactable || !groupsAllow_) {
    c = disabledColor;
  } else if (pressed_) {
    c = pressedColor;
  }
  const float m = colorMultiplier;
  // The multiplier scales alpha too, and each channel is capped at 1: 0.78 times 2 becomes 1.
  return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Selectable::Awake() {
  UiBehaviour::Awake();
  if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
}

// Applied without a fade, so re-enabling doesn't start from an outdated tint.
void Selectable::OnEnable() { ApplyTint(true); }

// Ends the press and hands the graphic back with a neutral white tint.
void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetTint({1, 1, 1, 1});
}

void Selectable::ApplyTint(bool instant) {
  const Color target = StateColor();
  if (instant || fadeDuration <= 0) {
    tint_ = fadeFrom_ = fadeTo_ = target;
    fadeElapsed_ = fadeDuration;
  } else {
    // A new target restarts the fade from the tint now shown, so a change in mid-fade doesn't
    // jump.
    if (!(target == fadeTo_)) {
      fadeFrom_ = tint_;
      fadeTo_ = target;
      fadeElapsed_ = 0;
    }
    fadeElapsed_ += Time::UnscaledDeltaTime();
    // With a duration of 0.1, 0.025 s gives a quarter of the way; the clamp holds the end colour
    // afterwards.
    tint_ = Lerp(fadeFrom_, fadeTo_, std::clamp(fadeElapsed_ / fadeDuration, 0.0f, 1.0f));
  }
  if (Graphic* g = targetGraphic.Get()) g->SetTint(tint_);
}

void Selectable::Update() {
  // Code-built widgets may get their graphic after the selectable.
  if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
  ApplyTint(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

// Clears without asking IsInteractable, or a widget disabled while held would stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

}  // namespace engine

BC_REGISTER(engine::Selectable)
