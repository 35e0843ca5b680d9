// Named animation events to scene events.
#include "core/AnimationEventTriggers.h"

#include "platform/core/Registrar.h"

using namespace engine;

// Pairs an event name with a scene event; EventTrigger searches the list in order and fires the
// first exact match.
void AnimationEvents::Reflect(TypeBuilder<AnimationEvents>& t) {
  t.Field("EventCallBack", &AnimationEvents::EventCallBack).Field("OnEventCallBack", &AnimationEvents::OnEventCallBack);
}

// The comparison is case-sensitive, and a name without an entry is ignored silently.
void AnimationEventTriggers::EventTrigger(std::string str) {
  for (const AnimationEvents& e : AnimationCallBacks) {
    if (e.EventCallBack != str) continue;
    e.OnEventCallBack.Invoke();
    return;  // a second entry of the same name never fires
  }
}

void AnimationEventTriggers::Reflect(TypeBuilder<AnimationEventTriggers>& t) {
  t.Field("AnimationCallBacks", &AnimationEventTriggers::AnimationCallBacks)
      .Operation("EventTrigger", &AnimationEventTriggers::EventTrigger);
}

BC_REGISTER(AnimationEventTriggers)
