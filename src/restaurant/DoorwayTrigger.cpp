// DoorwayTrigger: counting who is in a door's volume.
#include "restaurant/DoorwayTrigger.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"

using namespace engine;

namespace {

// Keeps the tagged colliders inside a volume in one list, inside_, and raises events only when
// that list changes between empty and occupied. OnEnter and OnExit edit the list, while Update
// prunes entries that Gone reports as dead, being destroyed or disabled. DropGone returns true
// only on the step from occupied to empty, so a volume that stays empty does not raise its exit
// events every frame.
bool Gone(const Ref<Collider>& c) {
  const Collider* collider = c.Get();
  return !collider || collider->IsBeingDestroyed() || !collider->IsActiveAndEnabled();
}

}  // namespace

bool DoorwayTrigger::Tagged(Collider& other) {
  return std::any_of(TriggerTags.begin(), TriggerTags.end(),
                     [&](const std::string& tag) { return CheckTags(other, tag); });
}

bool DoorwayTrigger::DropGone() {
  const bool wasEmpty = inside_.empty();
  inside_.erase(std::remove_if(inside_.begin(), inside_.end(), Gone), inside_.end());
  return !wasEmpty && inside_.empty();
}

void DoorwayTrigger::Emptied() {
  OnTriggerExitEvent.Invoke();
  if (ConditionalTriggerEvents* c = OnExitConditionalEvents.Get()) c->OnTriggerEvent.Invoke();
}

void DoorwayTrigger::OnEnter(Collider& other) {
  if (!Tagged(other)) return;
  // Stale entries go before the newcomer is added. If the last occupant had vanished, the exit
  // events fire first and the newcomer then counts as the first one in; otherwise it would be
  // second and raise nothing.
  if (DropGone()) Emptied();
  const Ref<Collider> ref(&other);
  if (std::find(inside_.begin(), inside_.end(), ref) != inside_.end()) return;
  inside_.push_back(ref);
  if (inside_.size() > 1) return;
  OnTriggerEnterEvent.Invoke();
  if (ConditionalTriggerEvents* c = OnEnterConditionalEvents.Get()) c->OnTriggerEvent.Invoke();
}

void DoorwayTrigger::OnExit(Collider& other) {
  const auto it = std::find(inside_.begin(), inside_.end(), Ref<Collider>(&other));
  if (it == inside_.end()) return;
  inside_.erase(it);
  // The result is not needed: when the erase above already emptied the list DropGone returns
  // false, and the test below covers both cases.
  DropGone();
  if (inside_.empty()) Emptied();
}

void DoorwayTrigger::Update() {
  if (DropGone()) Emptied();
}

void DoorwayTrigger::Reflect(TypeBuilder<DoorwayTrigger>& t) { (void)t; }

BC_REGISTER(DoorwayTrigger)
