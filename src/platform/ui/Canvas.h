// A canvas: the root of a tree of UI objects, drawn over the 3D view (screen space) or placed in
// the world like any object (world space: labels over customers). Nested canvases belong to the
// outer one's tree.
#pragma once

#include "platform/core/Reflection.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class Camera;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public UiBehaviour {
  ENGINE_TYPE(Canvas, UiBehaviour)

 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // Screen-space canvases draw in increasing order; the highest takes touches first.
  int sortingOrder = 0;
  // World-space canvases: the camera whose pointer rays reach them (the main camera when empty).
  Ref<Camera> worldCamera;
  // World-space canvases take pointer events only when this is on (a clickable sign in the shop);
  // labels over customers leave it off, so they never hide the world behind them from taps.
  bool worldPointerEvents = false;

  uint32_t Roles() const override { return kUiRoleCanvas; }
  void OnEnable() override;
  void OnDisable() override;

  bool IsScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
  // No canvas above it in the hierarchy.
  bool IsRootCanvas() const;
  // Canvas units to screen pixels, from the scaler at the last layout (1 without a scaler).
  float ScaleFactor() const { return scaleFactor_; }
  // How finely its texts are rasterised: pixels per canvas unit.
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Screen-space roots: sizes the root to the screen and puts its Transform in pixel space.
  // Called by the UI system before each layout.
  void UpdateRoot(int screenWidth, int screenHeight);
  // Order of registration, the tie-break between equal sorting orders.
  uint64_t Sequence() const { return sequence_; }

  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  float scaleFactor_ = 1;
  float pixelsPerUnit_ = 1;
  uint64_t sequence_ = 0;
};

}  // namespace engine
