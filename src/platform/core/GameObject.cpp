// Scene-object operations that need the world.
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

// Carries out object and behaviour operations, most of which hand over to the current world, which
// does the activation, coroutines and delayed calls. Work done here is limited to checking layers,
// finding the root's scene and attaching components. A component can reach its object only once it
// has been attached, because its accessors go through the owner set at that point.
void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of \"" + name_ + "\" is outside 0..31");
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) { World::Current().SetObjectActive(*this, active); }

int GameObject::SceneHandle() const {
  const Transform* t = transform_;
  while (t->Parent()) t = t->Parent();
  return t->GetGameObject().scene_;
}

Component* GameObject::AddComponentOfType(const TypeInfo& type) {
  // A type without a factory cannot be built, so callers, AddComponent<T> included, can get null.
  if (!type.create) {
    Log::Error("Cannot add component of type " + type.name);
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  // The owner must be set and the component stored before the world is told, since handling the
  // addition may use either. `raw` stays valid after the move because only ownership changes
  // hands.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  World::Current().OnComponentAdded(*raw);
  return raw;
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Behaviour::Reflect(TypeBuilder<Behaviour>& t) { t.Field("enabled", &Behaviour::enabled_); }

void Behaviour::SetEnabled(bool enabled) { World::Current().SetBehaviourEnabled(*this, enabled); }

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && GetGameObject().ActiveInHierarchy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  return World::Current().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }
void Behaviour::StopAllCoroutines() { World::Current().StopRoutinesOf(*this); }

void Behaviour::Invoke(const std::string& operation, float delay) {
  // The -1 takes the place of the repeat rate and sets a single call apart from InvokeRepeating.
  World::Current().AddDelayedCall(*this, operation, delay, -1);
}
void Behaviour::InvokeRepeating(const std::string& operation, float delay, float repeatRate) {
  World::Current().AddDelayedCall(*this, operation, delay, repeatRate);
}
void Behaviour::CancelInvoke(const std::string& operation) { World::Current().CancelDelayedCalls(*this, &operation); }
// A null name stands for every operation of this behaviour.
void Behaviour::CancelInvoke() { World::Current().CancelDelayedCalls(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& operation) const {
  return World::Current().HasDelayedCall(*this, &operation);
}
bool Behaviour::IsInvoking() const { return World::Current().HasDelayedCall(*this, nullptr); }

}  // namespace engine
