// Moves its object along a WaypointPath at a speed, turning to face along it, and invokes one scene
// event per waypoint when it arrives there. The path can be swapped at run time (a customer walks
// in along one path and out along another); the event list always has one entry per waypoint of
// the current path.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/path/WaypointPath.h"

namespace engine {

enum class PathOrientation { None, Yaw, Full };

class PathFollower : public Behaviour {
  ENGINE_TYPE(PathFollower, Behaviour)

 public:
  Ref<WaypointPath> path;
  // Units per second of scaled time.
  float speed = 1.5f;
  // Starts walking when the object starts.
  bool moveOnStart = false;
  // True: walk from where the object stands to the first waypoint. False: jump onto it.
  bool moveToPath = true;
  // Yaw keeps the object upright and turns it about the vertical only.
  PathOrientation orientation = PathOrientation::Yaw;
  // Degrees per second the facing may turn; 0 faces along the path at once.
  float turnSpeed = 540.0f;
  // Entry i is invoked when waypoint i is reached. Entries may be shared events (copies share).
  std::vector<SceneEvent> events;

  // Swaps the path and stops. The event list is rebuilt with one fresh, empty event per waypoint of
  // the new path: listeners of the old path's events never fire on the new one.
  void SetPath(WaypointPath* newPath);
  // Walks the current path from its first waypoint. Without a path (or an empty one) it stays put
  // and logs a warning.
  void StartMove();
  void Stop();
  void Pause();
  void Resume();
  void ChangeSpeed(float newSpeed);

  bool IsMoving() const { return moving_ && !paused_; }
  bool IsPaused() const { return paused_; }
  // True once the last waypoint of the current walk was reached.
  bool ReachedEnd() const { return reachedEnd_; }
  // The waypoint being walked to.
  int TargetWaypoint() const { return next_; }
  // The last entry of the event list, or null when the list is empty. Valid until the list changes.
  SceneEvent* LastEvent() { return events.empty() ? nullptr : &events.back(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<PathFollower>& t);

 private:
  void SizeEvents();
  // Moves up to `distance` along the path; returns false when a waypoint's listeners restarted or
  // swapped the walk (the rest of this frame's distance is dropped).
  void Advance(float distance, float dt);
  void Face(const Vector3& direction, float dt);
  bool moving_ = false;
  bool paused_ = false;
  bool reachedEnd_ = false;
  int next_ = 0;
  uint64_t walk_ = 0;  // bumped by every StartMove / SetPath / Stop
};

}  // namespace engine
