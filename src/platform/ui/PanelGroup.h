// A panel group fades and gates a whole subtree: its opacity multiplies into everything drawn
// below it, and it decides whether the widgets below respond (interactable) and whether the
// graphics below catch touches at all. Nested groups multiply their opacities and AND their
// switches, unless a group ignores the groups above it.
#pragma once

#include "platform/core/Reflection.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class GameObject;

class PanelGroup : public UiBehaviour {
  ENGINE_TYPE(PanelGroup, UiBehaviour)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;  // "catches touches"
  bool ignoreParentGroups = false;

  uint32_t Roles() const override { return kUiRolePanelGroup; }
  // For scene events.
  void SetAlpha(float value) { alpha = value; }
  void SetInteractable(bool value) { interactable = value; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

  // The combined effect of every enabled group on an object and above it, computed now.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject& object);

  static void Reflect(TypeBuilder<PanelGroup>& t);
};

}  // namespace engine
