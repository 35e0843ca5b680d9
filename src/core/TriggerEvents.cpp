// TriggerEvents: scene events on entering and leaving a trigger, filtered by tag.
#include "core/TriggerEvents.h"

#include "core/ButtonEventsAssign.h"
#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Collider.h"

using namespace engine;

// Both handlers ask this virtual test, so an override changes the filter for entering and leaving
// alike.
bool TriggerEvents::CheckTags(Collider& other, const std::string& tag) { return other.GetGameObject().CompareTag(tag); }

// The loop does not stop at the first match: the events fire once per matching entry of
// TriggerTags, so a tag listed twice fires them twice. With an empty list nothing fires.
void TriggerEvents::OnEnter(Collider& other) {
  for (const std::string& tag : TriggerTags) {
    if (!CheckTags(other, tag)) continue;
    OnTriggerEnterEvent.Invoke();
    if (ConditionalTriggerEvents* c = OnEnterConditionalEvents.Get()) c->OnTriggerEvent.Invoke();
  }
}

// Mirrors OnEnter with the exit events and the same per-entry rule.
void TriggerEvents::OnExit(Collider& other) {
  for (const std::string& tag : TriggerTags) {
    if (!CheckTags(other, tag)) continue;
    OnTriggerExitEvent.Invoke();
    if (ConditionalTriggerEvents* c = OnExitConditionalEvents.Get()) c->OnTriggerEvent.Invoke();
    // A ButtonEventsAssign on this same object has its button hidden once the tagged collider
    // leaves. This runs after the exit events, so a listener that shows the button is overruled.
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

BC_REGISTER(TriggerEvents)
