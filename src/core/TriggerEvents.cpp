// TriggerEvents and ButtonEventsAssign.
#include "core/TriggerEvents.h"

#include "core/ButtonEventsAssign.h"
#include "core/UIManager.h"
#include "platform/physics/Collider.h"

using namespace engine;

bool TriggerEvents::CheckTags(Collider& other, const std::string& tag) { return other.GetGameObject().CompareTag(tag); }

void TriggerEvents::OnEnter(Collider& other) {
  for (const std::string& tag : TriggerTags) {
    if (!CheckTags(other, tag)) continue;
    OnTriggerEnterEvent.Invoke();
    if (ConditionalTriggerEvents* c = OnEnterConditionalEvents.Get()) c->OnTriggerEvent.Invoke();
  }
}

void TriggerEvents::OnExit(Collider& other) {
  for (const std::string& tag : TriggerTags) {
    if (!CheckTags(other, tag)) continue;
    OnTriggerExitEvent.Invoke();
    if (ConditionalTriggerEvents* c = OnExitConditionalEvents.Get()) c->OnTriggerEvent.Invoke();
    if (ButtonEventsAssign* b = GetComponent<ButtonEventsAssign>()) {
      if (engine::Button* button = b->Button.Get()) button->GetGameObject().SetActive(false);
    }
  }
}

void TriggerEvents::Reflect(TypeBuilder<TriggerEvents>& t) {
  t.Field("TriggerTags", &TriggerEvents::TriggerTags)
      .Field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent)
      .Field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent)
      .Field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents)
      .Field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents)
      .Operation("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent)
      .Operation("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent)
      .Operation("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent)
      .Operation("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
}

void ButtonEventsAssign::AssignEvents() {
  if (!Button) {
    if (UIManager* ui = UIManager::Instance()) Button = ui->ActionButton;
  }
  engine::Button* b = Button.Get();
  if (!b) return;
  b->GetGameObject().SetActive(true);
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(this, [this] { Events(); });
}

void ButtonEventsAssign::Events() {
  OnButtonClick.Invoke();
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
