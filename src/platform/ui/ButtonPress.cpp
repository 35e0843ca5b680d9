// Sinking the face of a pressed button.
#include "platform/ui/ButtonPress.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Start remembers the button and the face's resting position; Update then eases one offset towards
// its target and places the face that far below the rest. Because the rest is read once, later
// moves of the face by other code are overwritten.
void ButtonPress::Reflect(TypeBuilder<ButtonPress>& t) {
  t.Field("face", &ButtonPress::face).Field("depth", &ButtonPress::depth).Field("speed", &ButtonPress::speed)
      .Field("lockedBadge", &ButtonPress::lockedBadge);
}

void ButtonPress::Start() {
  button_ = Ref<Selectable>(GetGameObject().GetComponent<Selectable>());
  if (face) rest_ = face->AnchoredPosition();
}

void ButtonPress::Update() {
  // Without a Selectable the object counts as usable, so the badge hides and the face stays up.
  const bool usable = !button_ || button_->IsInteractable();
  if (GameObject* badge = lockedBadge.Get(); badge && badge->ActiveSelf() == usable) badge->SetActive(!usable);
  if (!face) return;
  const bool down = button_ && button_->IsPressed() && usable;
  const float target = down ? depth : 0.0f;
  // Exponential follow: frame-rate independent, settles in about 0.1 s.
  const float k = 1.0f - std::exp(-speed * Time::UnscaledDeltaTime());
  // At speed 40 and a 1/60 s frame, k is about 0.49, so a face at 0 heading for 6 sinks about 2.9
  // first.
  sunk_ += (target - sunk_) * std::clamp(k, 0.0f, 1.0f);
  // The easing only approaches its target, so the last fraction of a unit is snapped.
  if (std::abs(sunk_ - target) < 0.05f) sunk_ = target;
  face->SetAnchoredPosition({rest_.x, rest_.y - sunk_});
}

}  // namespace engine

BC_REGISTER(engine::ButtonPress)
