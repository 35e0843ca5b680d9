// Camera register, update timings and shake bookkeeping.
#include "platform/camera/CameraSystem.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace engine {

namespace {

// Drives the cameras in two passes, one per fixed step and one per late update. Each pass gathers
// the brains whose update method belongs to it, moves the live cameras, then ticks those brains,
// so they work from fresh views. A brain set to ManualUpdate falls in neither pass. Best ranks
// registered cameras by priority, then by stamp, while fired impulses sit in a list that is summed
// on request and pruned at frame end.
bool RunsInFixedStep(CameraUpdateMethod method) { return method == CameraUpdateMethod::FixedUpdate; }

// Smart timing and any number this build does not know update after the frame's work.
bool RunsInLateUpdate(CameraUpdateMethod method) {
  return method != CameraUpdateMethod::FixedUpdate && method != CameraUpdateMethod::ManualUpdate;
}

}  // namespace

void CameraSystem::OnFixedStep(float step) {
  // A copy: a brain's update never changes the lists, but a handle list is cheap to copy.
  std::vector<CameraBrain*> due;
  for (const auto& b : brains_) {
    if (CameraBrain* brain = b.Get(); brain && RunsInFixedStep(brain->updateMethod)) due.push_back(brain);
  }
  if (due.empty()) return;
  UpdateCameras(step);
  for (CameraBrain* brain : due) brain->Tick(step);
}

void CameraSystem::OnLateUpdate() {
  std::vector<CameraBrain*> due;
  for (const auto& b : brains_) {
    if (CameraBrain* brain = b.Get(); brain && RunsInLateUpdate(brain->updateMethod)) due.push_back(brain);
  }
  if (due.empty()) return;
  const float deltaTime = Time::DeltaTime();
  UpdateCameras(deltaTime);
  for (CameraBrain* brain : due) brain->Tick(deltaTime);
}

void CameraSystem::OnFrameEnd() {
  const double now = Time::Now();
  // SampleImpulse already gives zero from this age on, so dropping the entry causes no jump in the
  // view.
  std::erase_if(impulses_, [now](const CameraImpulse& i) { return now - i.startTime >= i.duration; });
}

VirtualCamera* CameraSystem::Best() {
  VirtualCamera* best = nullptr;
  int bestPriority = 0;
  uint64_t bestStamp = 0;
  for (Entry& e : cameras_) {
    VirtualCamera* camera = e.camera.Get();
    if (!camera || !camera->IsLive()) continue;
    // A change is noticed here, not when it is made. With A and B both at 10 and stamps 1 and 2, B
    // wins; once one call has seen A at 12 and a later one sees it back at 10, A holds stamp 4 and
    // wins the tie.
    if (camera->priority != e.priority) {
      e.priority = camera->priority;
      e.stamp = nextStamp_++;
    }
    if (!best || e.priority > bestPriority || (e.priority == bestPriority && e.stamp > bestStamp)) {
      best = camera;
      bestPriority = e.priority;
      bestStamp = e.stamp;
    }
  }
  return best;
}

void CameraSystem::UpdateCameras(float deltaTime) {
  for (const Entry& e : cameras_) {
    if (VirtualCamera* camera = e.camera.Get(); camera && camera->IsLive()) camera->UpdateState(deltaTime);
  }
}

CameraShake CameraSystem::SampleShake(double now) const {
  CameraShake sum;
  for (const CameraImpulse& impulse : impulses_) {
    const CameraShake s = SampleImpulse(impulse, now - impulse.startTime);
    sum.position += s.position;
    sum.rotation += s.rotation;
  }
  return sum;
}

void CameraSystem::AddImpulse(CameraImpulse impulse) {
  // Replaces any seed the caller set, so equal shakes fired together get different seeds instead
  // of doubling one pattern.
  impulse.seed = nextSeed_++;
  impulses_.push_back(impulse);
}

void CameraSystem::AddCamera(VirtualCamera& camera) {
  // Dropping an older entry first keeps one per camera, and the fresh stamp puts it ahead of
  // equals.
  RemoveCamera(camera);
  cameras_.push_back({Ref<VirtualCamera>(&camera), camera.priority, nextStamp_++});
}

void CameraSystem::RemoveCamera(VirtualCamera& camera) {
  // Entries of destroyed cameras go too; their handles read empty.
  std::erase_if(cameras_, [&camera](const Entry& e) {
    VirtualCamera* c = e.camera.Get();
    return !c || c == &camera;
  });
}

void CameraSystem::AddBrain(CameraBrain& brain) {
  RemoveBrain(brain);
  brains_.emplace_back(&brain);
}

void CameraSystem::RemoveBrain(CameraBrain& brain) {
  std::erase_if(brains_, [&brain](const Ref<CameraBrain>& b) {
    CameraBrain* c = b.Get();
    return !c || c == &brain;
  });
}

}  // namespace engine
