// The camera brain sits on the main camera and decides what it shows: the live virtual camera of
// highest priority, reached from the previous view with the brain's default blend, plus any shake.
//
// Time: blends advance in scaled game time. At time scale 0 the brain still updates (a new camera
// is still chosen and a cut still happens) but a blend holds where it is, and so does a shake.
#pragma once

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraState.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace engine {

class Camera;
class VirtualCamera;

// When the brain updates. The numbers are what scene data and game code store; keep them.
enum class CameraUpdateMethod {
  FixedUpdate = 0,   // in every fixed step, after physics: for targets moved by physics bodies
  LateUpdate = 1,    // once per frame, after every LateUpdate
  SmartUpdate = 2,   // chosen automatically; this engine takes LateUpdate
  ManualUpdate = 3,  // only when ManualUpdate() is called
};

class CameraBrain : public Behaviour {
  ENGINE_TYPE(CameraBrain, Behaviour)

 public:
  // Used for every switch between cameras. A switch copies it, so changing it mid-blend affects the
  // next switch, not the running blend.
  CameraBlendDefinition defaultBlend;
  CameraUpdateMethod updateMethod = CameraUpdateMethod::SmartUpdate;
  // Scales every shake this brain shows; 0 ignores impulses.
  float impulseGain = 1.0f;

  // The camera the brain shows or is blending towards; null when no virtual camera is live.
  VirtualCamera* ActiveVirtualCamera() const;
  bool IsBlending() const { return blending_; }
  // 0..1 progress of the running blend in time (not weight); 1 when none runs.
  float BlendProgress() const;
  // The view shown after the last update, shake included. Only meaningful once HasView().
  const CameraState& View() const { return view_; }
  // False until a virtual camera was first live: until then the brain leaves its camera alone.
  bool HasView() const { return hasView_; }

  // One update now, with this frame's scaled delta. For the manual timing; call it once per frame
  // (under another timing it adds an extra update).
  void ManualUpdate();

  // Enabling (again) restarts the brain: its first update shows the best camera at once, without a
  // blend, and the blend set meanwhile applies from the next switch.
  void OnEnable() override;
  void OnDisable() override;

  // The hook a timeline takes the view over with. While set, the brain shows `to` blended from
  // `from` by `weight` (0: all `from`); `from` null blends from the view as it stood when the
  // override began. The camera choice and blends underneath are suspended meanwhile. Call it on
  // every frame the override applies; a null `to` holds the view.
  void SetOverride(VirtualCamera* from, VirtualCamera* to, float weight);
  // Hands the view back: the next update blends from the override's view to the best camera with
  // the default blend.
  void ReleaseOverride();
  bool HasOverride() const { return override_; }

  // Called by the camera system in the brain's timing, after the virtual cameras were updated.
  void Tick(float deltaTime);

  static void Reflect(TypeBuilder<CameraBrain>& t);

 private:
  CameraState BlendSource() const;
  void Apply();

  Ref<VirtualCamera> active_;
  bool restart_ = true;
  bool hasView_ = false;
  CameraState base_;  // the view before shake: where a new blend starts from
  CameraState view_;

  bool blending_ = false;
  bool blendJustStarted_ = false;
  CameraBlendDefinition blend_;
  float blendElapsed_ = 0;
  // The blend comes from a camera that keeps moving while it is alive, or, when a blend was cut
  // short or the camera is gone, from the view as it was at the switch.
  Ref<VirtualCamera> fromCamera_;
  CameraState fromView_;

  bool override_ = false;
  bool overrideReleased_ = false;
  Ref<VirtualCamera> overrideFrom_, overrideTo_;
  float overrideWeight_ = 1;
  CameraState overrideStart_;  // the view when the override began
};

}  // namespace engine
