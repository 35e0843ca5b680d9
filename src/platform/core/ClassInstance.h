// The class-wide `Instance` accessor the game's managers are built on: the stored object while it
// lives, else the first active one found in the loaded scenes (stored for next time).
#pragma once

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace engine {

template <class T>
T* FindClassInstance(Ref<T>& slot) {
  if (T* t = slot.Get()) return t;
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  T* found = w->FindObjectOfType<T>();
  slot = Ref<T>(found);
  return found;
}

}  // namespace engine
