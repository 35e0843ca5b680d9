// Places its own object exactly on another node's world position and rotation.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

class Align : public engine::Behaviour {
  ENGINE_TYPE(Align, engine::Behaviour)

 public:
  // World position and rotation in one step; scale and parent stay.
  void AlignTransform(engine::Transform* t);

  static void Reflect(engine::TypeBuilder<Align>& t);
};
