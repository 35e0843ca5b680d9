// The walking grid: free points, their links, and routes found over them and straightened.
#include "app/WalkingGrid.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace bc {
namespace {

// The area the grid covers (x, z): the shop and the street in front of it.
constexpr float kGridMinX = -9.0f, kGridMinZ = -12.0f, kGridMaxX = 9.0f, kGridMaxZ = 5.5f;
constexpr float kStep = 0.25f;
constexpr float kBodyHeight = 0.85f;  // where the sweeps go: the middle of the player's capsule
constexpr uint32_t kFixed = 1u << 0;  // the default layer: walls, counters, shelves

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

bool Related(const GameObject* a, const GameObject* b) {
  if (!a || !b) return false;
  return a == b || a->GetTransform().IsChildOf(b->GetTransform()) ||
         b->GetTransform().IsChildOf(a->GetTransform());
}

}  // namespace

bool WalkingGrid::Clear(const Vector3& a, const Vector3& b, const GameObject* body, float radius,
                        bool checkStart) {
  const Vector3 from = Flat(a) + Vector3(0, kBodyHeight, 0);
  const Vector3 to = Flat(b) + Vector3(0, kBodyHeight, 0);
  if (checkStart) {
    for (Collider* c : Physics::OverlapSphere(from, radius, kFixed, QueryTriggerInteraction::Ignore)) {
      if (!Related(&c->GetGameObject(), body)) return false;
    }
  }
  const Vector3 d = to - from;
  const float length = glm::length(d);
  if (length < 1e-3f) return true;
  return !Physics::SphereCast(from, radius, d / length, length, kFixed, QueryTriggerInteraction::Ignore);
}

void WalkingGrid::Build(const std::string& scene) {
  points_.clear();
  links_.clear();
  // A point is free when a body-sized sphere there touches nothing fixed.
  const int nx = static_cast<int>((kGridMaxX - kGridMinX) / kStep) + 1;
  const int nz = static_cast<int>((kGridMaxZ - kGridMinZ) / kStep) + 1;
  std::vector<int> index(static_cast<size_t>(nx * nz), -1);
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < nz; ++k) {
      const Vector3 p(kGridMinX + i * kStep, 0, kGridMinZ + k * kStep);
      if (!Physics::OverlapSphere(p + Vector3(0, kBodyHeight, 0), kClearance, kFixed,
                                  QueryTriggerInteraction::Ignore)
               .empty()) {
        continue;
      }
      index[static_cast<size_t>(i * nz + k)] = static_cast<int>(points_.size());
      points_.push_back(p);
    }
  }
  links_.resize(points_.size());
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < nz; ++k) {
      const int a = index[static_cast<size_t>(i * nz + k)];
      if (a < 0) continue;
      const int around[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
      for (const auto& d : around) {
        const int j = i + d[0], m = k + d[1];
        if (j < 0 || j >= nx || m < 0 || m >= nz) continue;
        const int b = index[static_cast<size_t>(j * nz + m)];
        // Neighbours a step apart that are both free are linked: nothing fixed fits between them
        // (walls are thicker than a step less twice the clearance is thin).
        if (b < 0) continue;
        links_[static_cast<size_t>(a)].push_back(b);
        links_[static_cast<size_t>(b)].push_back(a);
      }
    }
  }
  scene_ = scene;
  built_ = true;
  size_t links = 0;
  for (const auto& e : links_) links += e.size();
  Log::Debug("autoplay: walking grid of " + std::to_string(points_.size()) + " points, " +
             std::to_string(links / 2) + " links");
}

std::vector<Vector3> WalkingGrid::Route(const Vector3& from, const Vector3& to, float approach,
                                        const std::function<bool(const Vector3&)>& sees,
                                        const GameObject* body, const std::string& scene) {
  const Vector3 dir = Flat(to - from);
  const float gap = glm::length(dir);
  const Vector3 standAt = Flat(to) - (gap > 1e-3f ? dir / gap : Vector3(0)) * std::min(approach, gap);
  if ((gap <= approach && sees(from)) || (Clear(from, standAt, body) && sees(standAt))) return {};
  if (!built_ || scene_ != scene) Build(scene);
  const size_t n = points_.size();
  // Start from the free points around the walker that it can walk to straight.
  std::vector<float> dist(n, std::numeric_limits<float>::max());
  std::vector<int> prev(n, -1);
  using Entry = std::pair<float, int>;
  std::vector<Entry> open;
  for (size_t i = 0; i < n; ++i) {
    const float d = glm::length(points_[i] - Flat(from));
    // A sweep just wider than the player to the first points: it may be standing close to something.
    if (d < 1.3f && Clear(from, points_[i], body, 0.3f, false)) {
      dist[i] = d;
      open.emplace_back(d, static_cast<int>(i));
    }
  }
  std::make_heap(open.begin(), open.end(), std::greater<>());
  int goal = -1;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), std::greater<>());
    const auto [d, u] = open.back();
    open.pop_back();
    if (d > dist[static_cast<size_t>(u)]) continue;
    // Any point near enough to walk the rest straight ends the search.
    const Vector3& p = points_[static_cast<size_t>(u)];
    const Vector3 leg = Flat(to) - p;
    const float legLength = glm::length(leg);
    const Vector3 stand = legLength <= approach ? p : Flat(to) - leg / legLength * approach;
    if (legLength < 4.0f && (legLength <= approach || Clear(p, stand, body)) && sees(stand)) {
      goal = u;
      break;
    }
    for (int v : links_[static_cast<size_t>(u)]) {
      const float nd = d + glm::length(points_[static_cast<size_t>(v)] - points_[static_cast<size_t>(u)]);
      if (nd < dist[static_cast<size_t>(v)]) {
        dist[static_cast<size_t>(v)] = nd;
        prev[static_cast<size_t>(v)] = u;
        open.emplace_back(nd, v);
        std::push_heap(open.begin(), open.end(), std::greater<>());
      }
    }
  }
  std::vector<Vector3> path;
  for (int i = goal; i >= 0; i = prev[static_cast<size_t>(i)])
    path.push_back(points_[static_cast<size_t>(i)]);
  std::reverse(path.begin(), path.end());
  // Straighten: from each point, go to the furthest of the next few points that is in clear sight.
  constexpr size_t kLookAhead = 20;
  std::vector<Vector3> route;
  Vector3 at = Flat(from);
  size_t i = 0;
  while (i < path.size()) {
    size_t far = i;
    for (size_t j = std::min(path.size(), i + kLookAhead); j-- > i;) {
      if (Clear(at, path[j], body)) {
        far = j;
        break;
      }
    }
    route.push_back(path[far]);
    at = path[far];
    i = far + 1;
  }
  return route;
}

}  // namespace bc
