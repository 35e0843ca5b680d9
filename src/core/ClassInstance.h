// The class-wide `Instance` accessor used by the game's managers: the stored object while it lives,
// else the first one found in the loaded scenes (stored for next time).
#pragma once

#include "platform/core/Object.h"
#include "platform/core/World.h"

template <class T>
T* FindClassInstance(engine::Ref<T>& slot) {
  if (T* t = slot.Get()) return t;
  engine::World* w = engine::World::CurrentOrNull();
  if (!w) return nullptr;
  T* found = w->FindObjectOfType<T>();
  slot = engine::Ref<T>(found);
  return found;
}
