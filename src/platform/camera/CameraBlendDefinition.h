// How the camera brain moves from one virtual camera to the next: a numbered style and a duration,
// plus a keyframed curve for the custom style. Scene data and game code set it on the brain.
#pragma once

#include "platform/core/Reflection.h"
#include "platform/tween/AnimationCurve.h"

namespace engine {

// The numbers are what scene data and game code store; keep them.
enum class BlendStyle {
  Cut = 0,        // the new camera at once
  EaseInOut = 1,  // smooth step: slow away, slow arrival
  EaseIn = 2,     // quadratic: slow away, full speed at arrival
  EaseOut = 3,    // quadratic: full speed away, slow arrival
  HardIn = 4,     // cubic: a longer hold on the old view, then a rush
  HardOut = 5,    // cubic: a rush away, then a long settle
  Linear = 6,
  Custom = 7,  // customCurve, read over 0..1
};

struct CameraBlendDefinition {
  ENGINE_RECORD(CameraBlendDefinition)
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 2.0f;  // seconds
  // Used by the custom style only: time 0..1 is the blend's progress, the value its weight (held
  // inside 0..1). Without keys the custom style runs linear.
  AnimationCurve customCurve;

  static CameraBlendDefinition Of(BlendStyle style, float seconds);

  // True when a switch with this blend shows the new camera at once: the cut style, no positive
  // duration, or a style number this build does not know (bad data shows the camera rather than
  // guessing a motion).
  bool IsCut() const;
  // How far the view is towards the new camera at `progress` (0..1 of the duration, clamped):
  // 0 at the start, 1 at the end.
  float Weight(float progress) const;

  static void Reflect(TypeBuilder<CameraBlendDefinition>& t);
};

}  // namespace engine
