// The level list: buttons 0 to the unlocked level are playable; button k starts level k.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

class levelselection : public engine::Behaviour {
  ENGINE_TYPE(levelselection, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Button>> buttons;

  void Start() override;
  void AssignListeners();
  void SelectLevel(int index);

  static void Reflect(engine::TypeBuilder<levelselection>& t);
};
