// The crosshair says "usable" by shape as well as by colour: while the aim turns it from white to
// green, a ring opens round the dot and a small "use" tag shows under it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

class CrosshairShape : public engine::Behaviour {
  ENGINE_TYPE(CrosshairShape, engine::Behaviour)

 public:
  engine::Ref<engine::Image> Dot;
  engine::Ref<engine::GameObject> Usable;  // the ring and tag, shown while the dot is not white

  void LateUpdate() override;
  bool ShowsUsable() const;

  static void Reflect(engine::TypeBuilder<CrosshairShape>& t);
};
