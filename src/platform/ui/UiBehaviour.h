// The base of the UI's behaviours. Each says which roles it plays, so the layout, drawing and
// hit-testing passes sort an object's components with one cast each.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

#include <cstdint>

namespace engine {

class RectTransform;

enum UiRole : uint32_t {
  kUiRoleNone = 0,
  kUiRoleGraphic = 1u << 0,
  kUiRolePanelGroup = 1u << 1,
  kUiRoleMask = 1u << 2,
  kUiRoleFitter = 1u << 3,
  kUiRoleSelectable = 1u << 4,
  kUiRoleSlider = 1u << 5,
  kUiRoleScrollView = 1u << 6,
  kUiRoleCanvas = 1u << 7,
};

class UiBehaviour : public Behaviour {
  ENGINE_TYPE(UiBehaviour, Behaviour)

 public:
  virtual uint32_t Roles() const { return kUiRoleNone; }
  // Adds a RectTransform when the object has none, so code-built widgets lay out too.
  void Awake() override;
  // The object's rect transform (present from Awake on).
  RectTransform* GetRectTransform() const;

  static void Reflect(TypeBuilder<UiBehaviour>&) {}
};

}  // namespace engine
