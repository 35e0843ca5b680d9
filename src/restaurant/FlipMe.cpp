// FlipMe: the flip button.
#include "restaurant/FlipMe.h"

#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "restaurant/CookManager.h"
#include "restaurant/CutletBaking.h"
#include "restaurant/HudActions.h"

using namespace engine;

// Offers the flip button and, on a press, has the patty in the pan turned and the prompt put away.
// AssignEvents stores the HUD's button in Button when none was set, so Events later clears and
// hides the same button that was offered.
void FlipMe::AssignEvents() {
  if (!Button) {
    if (UIManager* ui = UIManager::Instance()) Button = ui->Flipper;
  }
  hud::Offer(Button, this, &FlipMe::Events);
}

void FlipMe::Events() {
  // Scene listeners run first, while the prompt is still showing and the patty has not yet been
  // told to turn.
  OnButtonClick.Invoke();
  CookManager* cook = CookManager::Instance();
  if (cook) {
    if (CutletBaking* patty = cook->Baking.Get()) patty->NeedRotation();
    if (GameObject* prompt = cook->FlipTrigger.Get()) prompt->SetActive(false);
  }
  hud::ClearListeners(Button);
  hud::Hide(Button);
}

void FlipMe::Reflect(TypeBuilder<FlipMe>& t) {
  t.Field("Button", &FlipMe::Button)
      .Field("OnButtonClick", &FlipMe::OnButtonClick)
      .Operation("AssignEvents", &FlipMe::AssignEvents)
      .Operation("Events", &FlipMe::Events);
}

BC_REGISTER(FlipMe)
