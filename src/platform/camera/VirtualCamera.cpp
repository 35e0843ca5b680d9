// Virtual cameras: following, aiming and joining the camera system while live.
#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <cmath>

namespace engine {

namespace {
// ln(100): a damping time closes 99% of the gap.
constexpr float kDampingRate = 4.6051702f;
}  // namespace

CameraState VirtualCamera::State() const {
  if (hasState_) return state_;
  CameraState s;
  s.position = GetTransform().Position();
  s.rotation = GetTransform().Rotation();
  s.fieldOfView = fieldOfView;
  return s;
}

void VirtualCamera::UpdateState(float deltaTime) {
  Transform& own = GetTransform();
  Vector3 position = own.Position();
  if (Transform* target = follow.Get()) {
    const Vector3 wanted = target->Position() + target->Rotation() * followOffset;
    if (hasState_ && followDamping > 0 && deltaTime >= 0) {
      const float keep = std::exp(-kDampingRate * deltaTime / followDamping);
      position = wanted + (state_.position - wanted) * keep;
    } else {
      position = wanted;
    }
  }

  Quaternion rotation = own.Rotation();
  if (Transform* target = lookAt.Get()) {
    const Vector3 direction = target->Position() + lookAtOffset - position;
    // Standing on the target gives no direction to face: keep the last one.
    if (glm::length(direction) > 1e-5f) rotation = math::LookRotation(direction);
  }

  if (follow.Get() || lookAt.Get()) own.SetPositionAndRotation(position, rotation);
  state_.position = position;
  state_.rotation = rotation;
  state_.fieldOfView = fieldOfView;
  hasState_ = true;
}

void VirtualCamera::OnEnable() {
  hasState_ = false;
  World::Current().GetSystem<CameraSystem>().AddCamera(*this);
}

void VirtualCamera::OnDisable() {
  // Keep the last view: a brain blending away from this camera goes on from where it was.
  if (World* world = World::CurrentOrNull()) {
    if (CameraSystem* system = world->FindSystem<CameraSystem>()) system->RemoveCamera(*this);
  }
}

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
  t.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
      .Field("followDamping", &VirtualCamera::followDamping);
}

}  // namespace engine

BC_REGISTER(engine::VirtualCamera)
