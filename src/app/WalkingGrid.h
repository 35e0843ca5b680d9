// Where the automated player can walk: the free points of a grid over the shop and the street in
// front of it, each linked to its free neighbours, built from the fixed geometry (the default
// layer), and the shortest routes over it, straightened where the way is clear.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace bc {

class WalkingGrid {
 public:
  // Half the width of a way the player walks (its capsule is 0.35): a little room for the turns.
  static constexpr float kClearance = 0.42f;

  // Whether a body-wide way (radius in metres) from a to b touches nothing fixed. With `checkStart`
  // a start pressed into anything but `body` (the walker itself) is not clear either: a sweep does
  // not see what it starts inside.
  static bool Clear(const engine::Vector3& a, const engine::Vector3& b, const engine::GameObject* body,
                    float radius = kClearance, bool checkStart = true);

  // Points to walk through from `from` to a place within `approach` metres of `to` (on the ground)
  // from which `sees` holds. Empty when the straight way will do, and when no way was found. The
  // grid is built when first needed in each scene (`scene` names it).
  std::vector<engine::Vector3> Route(const engine::Vector3& from, const engine::Vector3& to, float approach,
                                     const std::function<bool(const engine::Vector3&)>& sees,
                                     const engine::GameObject* body, const std::string& scene);

  size_t PointCount() const { return points_.size(); }

 private:
  void Build(const std::string& scene);

  std::vector<engine::Vector3> points_;
  std::vector<std::vector<int>> links_;
  std::string scene_;
  bool built_ = false;
};

}  // namespace bc
