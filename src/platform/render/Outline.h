// A coloured outline around an object's renderers (its own and its children's), for whatever the
// player can pick up or use. Switching the component on and off shows and hides the outline.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

#include <vector>

namespace engine {

class Renderer;

class Outline : public Behaviour {
  ENGINE_TYPE(Outline, Behaviour)

 public:
  Color color{1.0f, 0.85f, 0.2f, 1};
  float width = 4.0f;  // pixels on screen, whatever the distance

  // The renderers outlined this frame (enabled ones on this object and its active children).
  std::vector<Renderer*> Targets() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Outline>& t);
};

}  // namespace engine
