// PathFollower: constant-speed walking along straight segments between waypoints.
#include "platform/path/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"

namespace engine {

// Walks an object along a path by turning each frame's time into a distance and spending it on the
// segments ahead. StartMove begins a walk at waypoint 0, Update feeds Advance, and Advance moves,
// turns through Face and fires arrival events. Listeners may call back into StartMove, SetPath or
// Stop, so each of these bumps walk_, which tells an Advance still running that its walk is over.
void PathFollower::Awake() { SizeEvents(); }

void PathFollower::Start() {
  if (moveOnStart) StartMove();
}

void PathFollower::SizeEvents() {
  WaypointPath* p = path.Get();
  const size_t count = p ? static_cast<size_t>(p->Count()) : 0;
  // Authored entries beyond the path's end would never fire; missing ones fire nothing.
  if (events.size() > count && p) {
    Log::Warning("PathFollower '" + GetGameObject().Name() + "': " + std::to_string(events.size()) +
                 " events for a path of " + std::to_string(count) + " waypoints; the extra ones are dropped");
  }
  // Without a path the authored events are kept as they are, ready for one assigned later.
  if (p) events.resize(count);
}

void PathFollower::SetPath(WaypointPath* newPath) {
  path = Ref<WaypointPath>(newPath);
  moving_ = paused_ = reachedEnd_ = false;
  next_ = 0;
  ++walk_;
  // Cleared first, since resize alone would keep the old path's leading events.
  events.clear();
  events.resize(newPath ? static_cast<size_t>(newPath->Count()) : 0);
}

void PathFollower::StartMove() {
  WaypointPath* p = path.Get();
  if (!p || p->Count() == 0) {
    Log::Warning("PathFollower '" + GetGameObject().Name() + "': no path to walk");
    return;
  }
  // The path or its waypoint count may have changed since Awake; entries that still fit are kept.
  if (events.size() != static_cast<size_t>(p->Count())) events.resize(static_cast<size_t>(p->Count()));
  ++walk_;
  next_ = 0;
  moving_ = true;
  paused_ = reachedEnd_ = false;
  // next_ stays 0 after the jump, so the first waypoint's event fires from the next Advance, not
  // from here.
  if (!moveToPath) GetTransform().SetPosition(p->Point(0));
}

// Keeps next_ and reachedEnd_, but Resume cannot continue a stopped walk; only StartMove can, from
// the first waypoint.
void PathFollower::Stop() {
  moving_ = paused_ = false;
  ++walk_;
}

void PathFollower::Pause() {
  if (moving_) paused_ = true;
}

void PathFollower::Resume() { paused_ = false; }

void PathFollower::ChangeSpeed(float newSpeed) { speed = newSpeed; }

void PathFollower::Update() {
  if (!moving_ || paused_) return;
  const float dt = Time::DeltaTime();
  // A negative speed counts as zero, so the object never walks backwards.
  Advance(std::max(0.0f, speed) * dt, dt);
}

void PathFollower::Advance(float distance, float dt) {
  const uint64_t walk = walk_;
  // Several waypoints may pass in one long frame; each one's event fires, in order.
  while (moving_ && walk == walk_) {
    WaypointPath* p = path.Get();
    if (!p || next_ >= p->Count()) {
      moving_ = false;
      return;
    }
    Transform& self = GetTransform();
    const Vector3 here = self.Position();
    const Vector3 target = p->Point(next_);
    const Vector3 toTarget = target - here;
    const float gap = glm::length(toTarget);
    if (gap > distance) {
      if (distance <= 0) return;
      const Vector3 dir = toTarget / gap;
      self.SetPosition(here + dir * distance);
      Face(dir, dt);
      return;
    }
    self.SetPosition(target);
    // A waypoint at nearly the same spot gives no usable direction, so the facing is kept and a
    // division by zero avoided.
    if (gap > 1e-5f) Face(toTarget / gap, dt);
    distance -= gap;
    // Progress and end state are settled before the event fires, so a listener sees ReachedEnd as
    // true at the last waypoint and a walk it starts is not overwritten afterwards.
    const int reached = next_++;
    if (next_ >= p->Count()) {
      moving_ = false;
      reachedEnd_ = true;
    }
    // A copy: the listeners may swap the path, which rebuilds the list.
    if (static_cast<size_t>(reached) < events.size()) {
      const SceneEvent arrival = events[static_cast<size_t>(reached)];
      arrival.Invoke();
    }
  }
}

void PathFollower::Face(const Vector3& direction, float dt) {
  if (orientation == PathOrientation::None) return;
  Vector3 d = direction;
  if (orientation == PathOrientation::Yaw) d.y = 0;
  // With Yaw, a vertical segment flattens to nothing and leaves the facing unchanged.
  if (glm::length(d) < 1e-5f) return;
  Transform& self = GetTransform();
  const Quaternion want = math::LookRotation(glm::normalize(d));
  if (turnSpeed <= 0) {
    self.SetRotation(want);
    return;
  }
  const Quaternion now = self.Rotation();
  const float angle = math::Angle(now, want);
  const float step = turnSpeed * dt;
  // Turns by a fraction of the remaining angle: at 540 degrees per second and a 1/60 s frame the
  // step is 9, so a 90 degree turn advances by 0.1. The last step lands exactly on the target.
  self.SetRotation(angle <= step || angle < 1e-3f ? want : math::Slerp(now, want, step / angle));
}

// Only the settings are listed as fields; the progress of a walk, such as next_ and moving_, is
// left out.
void PathFollower::Reflect(TypeBuilder<PathFollower>& t) {
  t.Field("path", &PathFollower::path)
      .Field("speed", &PathFollower::speed)
      .Field("moveOnStart", &PathFollower::moveOnStart)
      .Field("moveToPath", &PathFollower::moveToPath)
      .Field("orientation", &PathFollower::orientation)
      .Field("turnSpeed", &PathFollower::turnSpeed)
      .Field("events", &PathFollower::events)
      .Operation("SetPath", &PathFollower::SetPath)
      .Operation("StartMove", &PathFollower::StartMove)
      .Operation("Stop", &PathFollower::Stop)
      .Operation("Pause", &PathFollower::Pause)
      .Operation("Resume", &PathFollower::Resume)
      .Operation("ChangeSpeed", &PathFollower::ChangeSpeed);
}

}  // namespace engine

BC_REGISTER_ENUM(engine::PathOrientation, {{"None", engine::PathOrientation::None},
                                           {"Yaw", engine::PathOrientation::Yaw},
                                           {"Full", engine::PathOrientation::Full}})
BC_REGISTER(engine::PathFollower)
