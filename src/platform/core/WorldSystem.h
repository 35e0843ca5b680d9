// A world-wide service driven by the frame loop (physics, tweens, scene switching, input, audio).
#pragma once

namespace engine {

class Object;

// Phases a system may take part in, in frame order. Lower `Order()` runs first within a phase.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int Order() const { return 0; }
  // Platform events and input state for the frame.
  virtual void OnFrameBegin() {}
  // After FixedUpdate of every behaviour, once per fixed step (physics steps and sends its events).
  virtual void OnFixedStep(float /*step*/) {}
  // After Update, routines and delayed calls (tweens, animators).
  virtual void OnAfterUpdate() {}
  // After LateUpdate.
  virtual void OnLateUpdate() {}
  // After deferred destroys (scene switches whose loads are done).
  virtual void OnFrameEnd() {}
  // An object is about to be freed (its components first, then the game object).
  virtual void OnObjectDestroyed(Object& /*object*/) {}
  // An object's active-in-hierarchy state changed (colliders, renderers follow it).
  virtual void OnActiveChanged(Object& /*gameObject*/, bool /*active*/) {}
};

}  // namespace engine
