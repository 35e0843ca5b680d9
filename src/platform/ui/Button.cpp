// Button clicks.
#include "platform/ui/Button.h"

#include "platform/core/Registrar.h"

namespace engine {

// Sends pointer clicks and direct calls through Press, so both meet the same active, enabled and
// interactable test before listeners run.
void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick).Operation("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine

BC_REGISTER(engine::Button)
