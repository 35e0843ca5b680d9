// ButtonEventsAssign: one press of a shown button fires the scene event once.
#include "core/ButtonEventsAssign.h"

#include "core/UIManager.h"
#include "platform/core/Registrar.h"

using namespace engine;

// AssignEvents arms and shows the button, and its click runs Events, which fires the scene events
// and then disarms and hides it again. A button taken from the HUD is kept for later calls.
void ButtonEventsAssign::AssignEvents() {
  if (!Button) {
    if (UIManager* ui = UIManager::Instance()) Button = ui->ActionButton;
  }
  engine::Button* b = Button.Get();
  if (!b) return;
  b->GetGameObject().SetActive(true);
  // Clearing first keeps repeated calls from stacking handlers, and also drops whatever another
  // user had wired to a shared button.
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(this, [this] { Events(); });
}

void ButtonEventsAssign::Events() {
  OnButtonClick.Invoke();
  // The optional conditional event fires after the button's own one.
  if (ConditionalTriggerEvents* c = ConditionalEvents.Get()) c->OnTriggerEvent.Invoke();
  if (engine::Button* b = Button.Get()) {
    b->onClick.RemoveAllListeners();
    b->GetGameObject().SetActive(false);
  }
}

void ButtonEventsAssign::Reflect(TypeBuilder<ButtonEventsAssign>& t) {
  t.Field("Button", &ButtonEventsAssign::Button)
      .Field("OnButtonClick", &ButtonEventsAssign::OnButtonClick)
      .Field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents)
      .Operation("AssignEvents", &ButtonEventsAssign::AssignEvents)
      .Operation("Events", &ButtonEventsAssign::Events)
      .Operation("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent)
      .Operation("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent);
}

BC_REGISTER(ButtonEventsAssign)
