// The world's register of live virtual cameras and camera brains, and the clock that drives them:
// it updates the cameras and then the brains in each brain's chosen timing, and keeps the shakes
// fired by impulse sources until they have faded.
#pragma once

#include "platform/camera/ImpulseSource.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"

#include <cstdint>
#include <vector>

namespace engine {

class CameraBrain;
class VirtualCamera;

class CameraSystem final : public WorldSystem {
 public:
  // After physics (fixed-step brains follow moved bodies), before audio and UI read the camera.
  int Order() const override { return -100; }
  void OnFixedStep(float step) override;
  void OnLateUpdate() override;
  void OnFrameEnd() override;

  // The live virtual camera of highest priority, or null when none is live. Among equals the one
  // that went live, or had its priority changed, most recently wins. Called by brains each update.
  VirtualCamera* Best();
  // Moves every live virtual camera to its targets; brains call it before they choose and blend.
  void UpdateCameras(float deltaTime);

  // The sum of every fired shake at scaled game time `now`.
  CameraShake SampleShake(double now) const;
  void AddImpulse(CameraImpulse impulse);
  size_t ImpulseCount() const { return impulses_.size(); }

  // Virtual cameras and brains join while live (their OnEnable and OnDisable).
  void AddCamera(VirtualCamera& camera);
  void RemoveCamera(VirtualCamera& camera);
  void AddBrain(CameraBrain& brain);
  void RemoveBrain(CameraBrain& brain);

 private:
  struct Entry {
    Ref<VirtualCamera> camera;
    int priority = 0;    // as last seen, to notice changes
    uint64_t stamp = 0;  // larger is more recent
  };
  std::vector<Entry> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::vector<CameraImpulse> impulses_;
  uint64_t nextStamp_ = 1;
  uint32_t nextSeed_ = 1;
};

}  // namespace engine
