// The world system that runs physics: it steps the simulation in each fixed step, delivers the
// trigger and collision messages after it, turns pointer presses on colliders into messages and
// draws the debug outlines. One per world; a default system once RegisterPhysics() ran.
#pragma once

#include "platform/core/WorldSystem.h"

#include <memory>

namespace engine {

namespace physics_detail {
class PhysicsScene;
}

class PhysicsSystem final : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // After the input system (-1000), so pointer presses see this frame's input.
  int Order() const override { return -900; }
  // Pointer messages. A press of mouse button 0 (unless the mouse acts as a touch) or the Began
  // phase of the first touch casts a ray from Camera::Main() through the pointer: default raycast
  // layers, no length limit, triggers seen as Physics::QueriesHitTriggers() says (yes by default).
  // The hit collider's objects get OnPointerPressed at once; the release of that button or finger
  // sends OnPointerReleased to the same objects, wherever the pointer is then. One press at a time.
  void OnFrameBegin() override;
  // Transforms moved by code go to the simulation, one step runs, dynamic bodies write their poses
  // back, then the messages collected during the step are delivered.
  void OnFixedStep(float step) override;
  // Collider outlines, when asked for.
  void OnLateUpdate() override;
  void OnObjectDestroyed(Object& object) override;
  void OnActiveChanged(Object& gameObject, bool active) override;

  // For the physics module's components and queries.
  physics_detail::PhysicsScene& Scene() { return *scene_; }

 private:
  std::unique_ptr<physics_detail::PhysicsScene> scene_;
};

}  // namespace engine
