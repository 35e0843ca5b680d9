// A rectangular mask: what lies below it in the hierarchy is drawn and touched only inside its
// rectangle (the viewport of a scroll view). Rotated masks clip to their screen-aligned bounds
// when drawing and to their true rectangle when hit-testing.
#pragma once

#include "platform/core/Reflection.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class Mask : public UiBehaviour {
  ENGINE_TYPE(Mask, UiBehaviour)

 public:
  // Whether the mask object's own graphic is drawn (it still catches touches either way).
  bool showMaskGraphic = true;

  uint32_t Roles() const override { return kUiRoleMask; }

  static void Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

}  // namespace engine
