// Every live component of one type, in the order they were made, for the types asked after every
// frame (the cameras the renderer draws, the settings panels the HUD defers to): a search of the
// whole world for them would cost more than the rest of a frame's bookkeeping. A type registers
// itself in its constructor and leaves in its destructor.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

template <class T>
class LiveInstances {
 public:
  static void Add(T* instance) { List().push_back(instance); }
  static void Remove(T* instance) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), instance), list.end());
  }
  // Those on active objects of `world`, neither they nor their objects being destroyed, in the
  // order they were made.
  static std::vector<T*> InWorld(const World& world) {
    std::vector<T*> out;
    for (T* t : List()) {
      if (!t->HasOwner() || t->WorldSerial() != world.Serial() || t->IsBeingDestroyed()) continue;
      const GameObject& g = t->GetGameObject();
      if (!g.IsBeingDestroyed() && g.ActiveInHierarchy()) out.push_back(t);
    }
    return out;
  }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace engine
