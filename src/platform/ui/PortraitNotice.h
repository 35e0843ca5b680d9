// The game is played in landscape. While the screen is taller than it is wide this shows its
// notice (a panel asking to turn the device or widen the window) over everything, and hides it
// again once the screen is landscape. Checked every frame in real time, so it also works paused.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace engine {

class PortraitNotice : public Behaviour {
  ENGINE_TYPE(PortraitNotice, Behaviour)

 public:
  Ref<GameObject> notice;  // switched on exactly while the screen is portrait

  static bool IsPortrait();
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<PortraitNotice>& t);
};

}  // namespace engine
