// The player's hands: the carry point in front of the camera that carried items are parented to.
// The hand is full while the carry point has a child.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

class PhysicsInteractor : public engine::Behaviour {
  ENGINE_TYPE(PhysicsInteractor, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> ParentPos;

  bool HandFull() const {
    const engine::Transform* p = ParentPos.Get();
    return p && p->ChildCount() > 0;
  }

  static void Reflect(engine::TypeBuilder<PhysicsInteractor>& t) { t.Field("ParentPos", &PhysicsInteractor::ParentPos); }
};
