// TouchControls: the stick and the look zone follow the player's fingers.
#include "core/TouchControls.h"

#include "platform/core/Registrar.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

void TouchControls::Reflect(TypeBuilder<TouchControls>& t) {
  t.Field("Controller", &TouchControls::Controller)
      .Field("Stick", &TouchControls::Stick)
      .Field("Knob", &TouchControls::Knob)
      .Field("LookZone", &TouchControls::LookZone)
      .Field("RestPosition", &TouchControls::RestPosition);
}

// Update calls this when the wanted state changes and once on its first pass. The flag is stored
// even if a node is missing, so Shown() reports the wish.
void TouchControls::Show(bool shown) {
  shown_ = shown;
  if (RectTransform* s = Stick.Get()) s->GetGameObject().SetActive(shown);
  if (GameObject* z = LookZone.Get()) z->SetActive(shown);
}

void TouchControls::Update() {
  // A real touch screen shows them from its first touch on.
  touched_ = touched_ || Input::TouchCount() > 0;
  const bool want = Input::MouseAsTouch() || touched_;
  // applied_ forces one Show on the first pass: shown_ starts out false, so without it nodes left
  // active in the scene would stay visible.
  if (want != shown_ || !applied_) Show(want);
  applied_ = true;
  if (!want) return;
  RectTransform* stick = Stick.Get();
  FirstPersonController* player = Controller.Get();
  if (!stick) return;
  const bool held = player && player->StickHeld();
  Vector2 at = RestPosition;
  Vector2 knob(0, 0);
  Transform* parent = stick->GetTransform().Parent();
  RectTransform* area = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
  if (held && area) {
    const Vector2 origin = player->StickOrigin();
    Vector2 local, pushed;
    // Both points must convert. If either fails, the ring keeps its rest position and the knob
    // stays centred.
    if (UiSystem::ScreenPointToLocal(*area, origin, local) &&
        UiSystem::ScreenPointToLocal(*area, origin + player->MoveInput() * FirstPersonController::kStickRadius, pushed)) {
      at = local;
      // The knob is a child of the ring, so it takes the difference: origin (100, 50) and pushed
      // (130, 50) give (30, 0).
      knob = pushed - local;
    }
  }
  stick->SetAnchoredPosition(at);
  if (RectTransform* k = Knob.Get()) k->SetAnchoredPosition(knob);
}

BC_REGISTER(TouchControls)
