// Value tweens: a start and an end of some type, interpolated by the eased fraction and written
// through an accessor (a small struct with Get() and Set()). This is the extension point for the
// modules that animate their own properties: specialise TweenValueTraits for a new value type, or
// write an accessor for a new property and hand it to tween::Make (see Tweens.h).
#pragma once

#include "platform/core/Math.h"
#include "platform/tween/TweenCore.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace engine {

// How values of T combine: `Offset` (relative mode: the start moved by an offset) and `At` (the
// value at eased fraction e of loop `loopIndex`; incremental loops pass their index, others 0).
template <class T>
struct TweenValueTraits {
  static T Offset(const T& start, const T& by) { return start + by; }
  static T At(const T& start, const T& end, float e, int loopIndex) {
    return start + (end - start) * (e + static_cast<float>(loopIndex));
  }
};

template <>
struct TweenValueTraits<Color> {
  static Color Offset(const Color& s, const Color& by) {
    return {s.r + by.r, s.g + by.g, s.b + by.b, s.a + by.a};
  }
  static Color At(const Color& s, const Color& e, float f, int loopIndex) {
    const float k = f + static_cast<float>(loopIndex);
    return {s.r + (e.r - s.r) * k, s.g + (e.g - s.g) * k, s.b + (e.b - s.b) * k, s.a + (e.a - s.a) * k};
  }
};

namespace tween_detail {
// Slerp the shortest way that keeps going past 0 and 1 (back and elastic eases overshoot).
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
}  // namespace tween_detail

// Rotations take the shortest way; relative mode turns the start by the given rotation (in the
// object's own frame); incremental loops repeat the turn from where the last one ended.
template <>
struct TweenValueTraits<Quaternion> {
  static Quaternion Offset(const Quaternion& start, const Quaternion& by) { return start * by; }
  static Quaternion At(const Quaternion& start, const Quaternion& end, float e, int loopIndex) {
    Quaternion base = start;
    if (loopIndex > 0) {
      const Quaternion step = end * glm::inverse(start);
      for (int i = 0; i < loopIndex && i < 64; ++i) base = step * base;
      return tween_detail::SlerpUnclamped(base, step * base, e);
    }
    return tween_detail::SlerpUnclamped(start, end, e);
  }
};

// Accessor over a getter and a setter (the generic To).
template <class T>
struct FunctionAccess {
  std::function<T()> get;
  std::function<void(const T&)> set;
  T Get() const { return get ? get() : T{}; }
  void Set(const T& v) const {
    if (set) set(v);
  }
};

// Accessor for a value that lives in the tween only (tween::Float): reads what it last wrote.
template <class T>
struct VirtualAccess {
  std::function<void(const T&)> onValue;
  T last{};
  T Get() const { return last; }
  void Set(const T& v) {
    last = v;
    if (onValue) onValue(v);
  }
};

template <class T, class Access>
class ValueTween final : public tween_detail::TweenCore {
 public:
  using Traits = TweenValueTraits<T>;
  ValueTween(Access access, const T& endValue) : access_(std::move(access)), given_(endValue) {}

  // A start value fixed now instead of read when the tween starts (tween::Float).
  void FixStart(const T& start) {
    start_ = start;
    startFixed_ = true;
  }

  void Startup() override {
    if (!startFixed_) start_ = access_.Get();
    if (!endFixed_) end_ = relative ? Traits::Offset(start_, given_) : given_;
  }
  void Render(int loopIndex, float localTime, bool /*fire*/) override {
    const int inc = loopType == LoopType::Incremental ? loopIndex : 0;
    access_.Set(Traits::At(start_, end_, LoopFraction(loopIndex, localTime), inc));
  }
  void MakeFrom(bool relativeFrom) override {
    if (started || !TargetAlive()) return;
    const T current = startFixed_ ? start_ : access_.Get();
    end_ = current;
    start_ = relativeFrom || relative ? Traits::Offset(current, given_) : given_;
    startFixed_ = true;
    endFixed_ = true;
    access_.Set(start_);
  }

  Access& GetAccess() { return access_; }

 private:
  Access access_;
  T given_;
  T start_{};
  T end_{};
  bool startFixed_ = false;
  bool endFixed_ = false;
};

}  // namespace engine
