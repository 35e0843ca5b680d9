// The brain's choice of camera, its blends and writing the view into the main camera.
#include "platform/camera/CameraBrain.h"

#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace engine {

VirtualCamera* CameraBrain::ActiveVirtualCamera() const { return active_.Get(); }

float CameraBrain::BlendProgress() const {
  if (!blending_) return 1.0f;
  return std::clamp(blendElapsed_ / blend_.time, 0.0f, 1.0f);
}

void CameraBrain::ManualUpdate() {
  CameraSystem& system = World::Current().GetSystem<CameraSystem>();
  const float deltaTime = Time::DeltaTime();
  system.UpdateCameras(deltaTime);
  Tick(deltaTime);
}

void CameraBrain::OnEnable() {
  restart_ = true;
  blending_ = false;
  fromCamera_.Reset();
  World::Current().GetSystem<CameraSystem>().AddBrain(*this);
}

void CameraBrain::OnDisable() {
  if (World* world = World::CurrentOrNull()) {
    if (CameraSystem* system = world->FindSystem<CameraSystem>()) system->RemoveBrain(*this);
  }
}

CameraState CameraBrain::BlendSource() const {
  if (const VirtualCamera* from = fromCamera_.Get()) return from->State();
  return fromView_;
}

void CameraBrain::SetOverride(VirtualCamera* from, VirtualCamera* to, float weight) {
  if (!override_) {
    override_ = true;
    overrideStart_ = base_;
    if (!hasView_ && to) overrideStart_ = to->State();
  }
  overrideReleased_ = false;
  overrideFrom_ = from;
  overrideTo_ = to;
  overrideWeight_ = std::clamp(weight, 0.0f, 1.0f);
}

void CameraBrain::ReleaseOverride() {
  if (!override_) return;
  override_ = false;
  overrideReleased_ = true;
  overrideFrom_.Reset();
  overrideTo_.Reset();
}

void CameraBrain::Tick(float deltaTime) {
  CameraSystem& system = World::Current().GetSystem<CameraSystem>();
  VirtualCamera* best = system.Best();

  if (override_) {
    const VirtualCamera* to = overrideTo_.Get();
    if (to) {
      const CameraState from = overrideFrom_.Get() ? overrideFrom_.Get()->State() : overrideStart_;
      base_ = LerpCameraState(from, to->State(), overrideWeight_);
      hasView_ = true;
    }
    if (hasView_) Apply();
    return;
  }
  if (overrideReleased_) {
    // Back from a timeline: blend from where it left the view to the camera the brain would show.
    overrideReleased_ = false;
    restart_ = false;
    active_ = best;
    fromCamera_.Reset();
    fromView_ = base_;
    blending_ = best && hasView_ && !defaultBlend.IsCut();
    if (blending_) {
      blend_ = defaultBlend;
      blend_.customCurve.SortKeys();
      blendElapsed_ = 0;
      blendJustStarted_ = true;
    }
  }
  VirtualCamera* current = active_.Get();

  if (restart_) {
    // The first camera after a restart is shown at once, however long none was live.
    blending_ = false;
    active_ = best;
    if (best) restart_ = false;
  } else if (best != current) {
    if (best && hasView_ && !defaultBlend.IsCut()) {
      // Start from what is on screen: the outgoing camera while it still exists, or the frozen view
      // of a blend cut short (so an interrupted blend carries on without a jump).
      fromView_ = base_;
      if (!blending_ && current) {
        fromCamera_ = current;
      } else {
        fromCamera_.Reset();
      }
      blend_ = defaultBlend;
      blend_.customCurve.SortKeys();
      blendElapsed_ = 0;
      blending_ = true;
      blendJustStarted_ = true;
    } else if (best) {
      blending_ = false;
    }
    // With no live camera at all the view holds still (a running blend freezes where it was).
    if (!best) blending_ = false;
    active_ = best;
  }

  VirtualCamera* target = active_.Get();
  if (!target) {
    if (hasView_) Apply();
    return;
  }

  const CameraState to = target->State();
  if (blending_) {
    if (!blendJustStarted_) blendElapsed_ += std::max(0.0f, deltaTime);
    blendJustStarted_ = false;
    if (const VirtualCamera* from = fromCamera_.Get()) fromView_ = from->State();
    if (blendElapsed_ >= blend_.time) {
      blending_ = false;
      fromCamera_.Reset();
      base_ = to;
    } else {
      base_ = LerpCameraState(fromView_, to, blend_.Weight(blendElapsed_ / blend_.time));
    }
  } else {
    base_ = to;
  }
  hasView_ = true;
  Apply();
}

void CameraBrain::Apply() {
  view_ = base_;
  if (impulseGain != 0) {
    const CameraShake shake = World::Current().GetSystem<CameraSystem>().SampleShake(Time::Now());
    view_.position += base_.rotation * (shake.position * impulseGain);
    view_.rotation = glm::normalize(base_.rotation * math::Euler(shake.rotation * impulseGain));
  }
  GetTransform().SetPositionAndRotation(view_.position, view_.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = view_.fieldOfView;
}

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
  t.Field("defaultBlend", &CameraBrain::defaultBlend)
      .Field("updateMethod", &CameraBrain::updateMethod)
      .Field("impulseGain", &CameraBrain::impulseGain)
      .Operation("ManualUpdate", &CameraBrain::ManualUpdate);
}

}  // namespace engine

BC_REGISTER(engine::CameraBrain)
