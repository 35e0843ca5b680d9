// The stock tweens: values, text, delayed calls, transform moves, rotations in their four modes,
// scales, punches and shakes, and the world-wide controls.
#include "platform/tween/Tweens.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

using tween_detail::TweenCore;

namespace tween_detail {

// Makes the stock tweens by pairing a core with a small accessor or wave and handing it to the
// world's TweenSystem. A core reads its start in Startup, and Render then turns loop and time into
// an eased fraction and writes the value. Where MakeFrom is supported, it runs before the start,
// swaps the ends and writes the new start at once. Punches and shakes instead add an offset that
// is zero at both ends. The accessors hold plain pointers to the transform, so the factories also
// name it as the tween's target.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float d = glm::dot(a, b);
  // A quaternion and its negative are the same rotation, so flipping b picks the shorter arc. A
  // dot of -0.5 would give a theta of 120 degrees; flipped, it is 60.
  if (d < 0) {
    b = -b;
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches zero and the division below breaks down, so a
  // normalised straight line stands in for the arc.
  if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
  const float theta = std::acos(std::min(d, 1.0f));
  const float s = std::sin(theta);
  // The weights hold outside 0 to 1 as well. With theta at 60 degrees and t = 1.2 they are about
  // -0.24 and 1.10, which carries the result past b.
  return glm::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

}  // namespace tween_detail

namespace {

// --- accessors ------------------------------------------------------------------------------------

struct PositionAccess {
  Transform* t;
  Vector3 Get() const { return t->Position(); }
  void Set(const Vector3& v) const { t->SetPosition(v); }
};
struct LocalPositionAccess {
  Transform* t;
  Vector3 Get() const { return t->LocalPosition(); }
  void Set(const Vector3& v) const { t->SetLocalPosition(v); }
};
// One axis, read and written back each step so the other axes stay free for other tweens.
template <int Axis, bool World>
struct AxisAccess {
  Transform* t;
  // Reading and writing must use the same space, or a world coordinate would be stored as a local
  // one.
  Vector3 Read() const { return World ? t->Position() : t->LocalPosition(); }
  float Get() const { return Read()[Axis]; }
  void Set(const float& v) const {
    Vector3 p = Read();
    p[Axis] = v;
    if (World) {
      t->SetPosition(p);
    } else {
      t->SetLocalPosition(p);
    }
  }
};
struct ScaleAccess {
  Transform* t;
  Vector3 Get() const { return t->LocalScale(); }
  void Set(const Vector3& v) const { t->SetLocalScale(v); }
};
template <int Axis>
struct ScaleAxisAccess {
  Transform* t;
  float Get() const { return t->LocalScale()[Axis]; }
  void Set(const float& v) const {
    Vector3 s = t->LocalScale();
    s[Axis] = v;
    t->SetLocalScale(s);
  }
};

// Offsets (punch, shake) on top of the start value read when the tween starts.
struct OffsetLocalPosition {
  Transform* t;
  Vector3 Get() const { return t->LocalPosition(); }
  // The offset is added to the unchanged start each time, so successive frames do not pile up.
  void Apply(const Vector3& start, const Vector3& offset) const { t->SetLocalPosition(start + offset); }
};
struct OffsetLocalScale {
  Transform* t;
  Vector3 Get() const { return t->LocalScale(); }
  void Apply(const Vector3& start, const Vector3& offset) const { t->SetLocalScale(start + offset); }
};
struct OffsetLocalRotation {
  Transform* t;
  Quaternion Get() const { return t->LocalRotation(); }
  void Apply(const Quaternion& start, const Vector3& offset) const {
    // Multiplied on the right, so the offset turns about the object's own axes at the start
    // rotation.
    t->SetLocalRotation(start * math::Euler(offset));
  }
};

// --- rotations --------------------------------------------------------------------------------------

template <bool World>
class RotationTween final : public TweenCore {
 public:
  RotationTween(Transform* t, RotateMode mode, const Vector3& euler) : t_(t), mode_(mode), euler_(euler) {}
  // A quaternion holds no count of full turns, so this form has only the Fast mode.
  RotationTween(Transform* t, const Quaternion& q)
      : t_(t), mode_(RotateMode::Fast), quat_(q), isQuat_(true) {}

  void Startup() override {
    // MakeFrom has already set both ends and moved the object to the from rotation; reading again
    // would take that for the place to start or end.
    if (fixed_) return;
    switch (mode_) {
      case RotateMode::Fast:
        qs_ = Read();
        // Fast blends quaternions, so a three-quarter turn is made as a quarter turn the other
        // way.
        qe_ = Target(qs_, relative);
        break;
      case RotateMode::FastBeyond360:
        // Angles are blended axis by axis, so a full turn or more is really travelled. As
        // quaternions the two ends of a full turn would be one rotation and nothing would move.
        es_ = math::ToEuler(Read());
        ee_ = relative ? es_ + euler_ : euler_;
        break;
      case RotateMode::WorldAxisAdd:
      case RotateMode::LocalAxisAdd:
        // The add modes record no rotation, only how far to turn, so they can share the object
        // with other code that rotates it.
        offStart_ = Vector3(0);
        offEnd_ = euler_;
        applied_ = Vector3(0);
        break;
    }
  }

  void MakeFrom(bool relativeFrom) override {
    // Once the tween has started or its ends are fixed, a further call changes nothing.
    if (started || fixed_ || !TargetAlive()) return;
    const bool rel = relativeFrom || relative;
    fixed_ = true;
    switch (mode_) {
      case RotateMode::Fast:
        // The present rotation becomes the end and the given one the start. It is written straight
        // away, so the object already shows it before the first Render.
        qe_ = Read();
        qs_ = Target(qe_, rel);
        Write(qs_);
        break;
      case RotateMode::FastBeyond360:
        ee_ = math::ToEuler(Read());
        es_ = rel ? ee_ + euler_ : euler_;
        Write(math::Euler(es_));
        break;
      case RotateMode::WorldAxisAdd:
      case RotateMode::LocalAxisAdd:
        // Turned by the given angles now, and back over the tween.
        offStart_ = euler_;
        offEnd_ = Vector3(0);
        applied_ = Vector3(0);
        Turn(euler_);
        // Render turns by the difference from applied_, so the turn just made has to be recorded.
        // With 40 given, a quarter of the way through the offset is 30, and the object turns by 30
        // - 40 = -10.
        applied_ = euler_;
        break;
    }
  }

  void Render(int loopIndex, float localTime, bool /*fire*/) override {
    const float e = LoopFraction(loopIndex, localTime);
    const int inc = loopType == LoopType::Incremental ? loopIndex : 0;
    // Incremental loops run on from the last: halfway through loop index 2, k is 2.5, two whole
    // spans and half of a third. Other loop types add 0.
    const float k = e + static_cast<float>(inc);
    switch (mode_) {
      case RotateMode::Fast:
        // Takes e and inc apart instead of k, because quaternions repeat a whole turn by
        // multiplication and only the remainder is blended.
        Write(TweenValueTraits<Quaternion>::At(qs_, qe_, e, inc));
        break;
      case RotateMode::FastBeyond360:
        Write(math::Euler(es_ + (ee_ - es_) * k));
        break;
      case RotateMode::WorldAxisAdd:
      case RotateMode::LocalAxisAdd: {
        const Vector3 off = offStart_ + (offEnd_ - offStart_) * k;
        // Turns only by what is new since the last Render. A span of 90 rendered at 0.5 and then
        // 0.6 turns by 45 and then 9; when the offset shrinks, as in a yoyo loop, the difference
        // is negative.
        Turn(off - applied_);
        applied_ = off;
        break;
      }
    }
  }

 private:
  Quaternion Read() const { return World ? t_->Rotation() : t_->LocalRotation(); }
  void Write(const Quaternion& q) const {
    if (World) {
      t_->SetRotation(q);
    } else {
      t_->SetLocalRotation(q);
    }
  }
  // The Fast mode's other end, given the rotation it is measured from.
  Quaternion Target(const Quaternion& base, bool rel) const {
    // A relative quaternion is applied in the object's own frame, whereas relative angles are
    // added to the base's Euler angles axis by axis.
    if (isQuat_) return rel ? base * quat_ : quat_;
    return rel ? math::Euler(math::ToEuler(base) + euler_) : math::Euler(euler_);
  }
  // Adds a turn to whatever the rotation is now (other code may be turning the object too).
  void Turn(const Vector3& delta) const {
    // With nothing to add, the rotation is not written back at all.
    if (delta == Vector3(0)) return;
    const Quaternion q = Read();
    const Quaternion d = math::Euler(delta);
    // Multiplying on the right turns about the object's own axes. On the left it turns about the
    // axes of the space Read uses: the world's, or the parent's for a local rotation.
    Write(mode_ == RotateMode::LocalAxisAdd ? q * d : d * q);
  }

  Transform* t_;
  RotateMode mode_;
  Vector3 euler_{0};
  Quaternion quat_{1, 0, 0, 0};
  bool isQuat_ = false;
  bool fixed_ = false;
  // Each mode has its own pair of ends: qs_ and qe_ for Fast, es_ and ee_ for FastBeyond360,
  // offStart_ and offEnd_ for the two add modes.
  Quaternion qs_{1, 0, 0, 0};
  Quaternion qe_{1, 0, 0, 0};
  Vector3 es_{0};
  Vector3 ee_{0};
  Vector3 offStart_{0};
  Vector3 offEnd_{0};
  // The part of the offset already turned into the object; it must change together with each Turn.
  Vector3 applied_{0};
};

// --- punches and shakes -----------------------------------------------------------------------------

struct PunchWave {
  Vector3 punch;
  int vibrato;
  float elasticity;
  void Prepare(TweenCore&) {}
  Vector3 At(float e) const {
    // Exactly zero at and beyond both ends, so the value finishes on its start, even under an ease
    // that overshoots.
    if (e >= 1 || e <= 0) return Vector3(0);
    // vibrato is the number of full waves over the whole tween, with at least one.
    float s = std::sin(2 * math::kPi * static_cast<float>(std::max(vibrato, 1)) * e);
    // Only the swing away from the punch is scaled: at elasticity 0 the value never crosses its
    // start, at 1 both sides swing alike.
    if (s < 0) s *= std::clamp(elasticity, 0.0f, 1.0f);
    // The swings fade out in a straight line. With a punch of 10, vibrato 1 and elasticity 0.5, e
    // = 0.25 gives 10 * 1 * 0.75 = 7.5, and e = 0.75 gives 10 * -0.5 * 0.25 = -1.25.
    return punch * (s * (1 - e));
  }
};

struct ShakeWave {
  Vector3 strength;
  int vibrato;
  float randomness;
  bool fadeOut;
  // Offsets at even steps through the tween, the first and last being zero; empty until Prepare
  // has run.
  std::vector<Vector3> keys;

  void Prepare(TweenCore& core) {
    // Here vibrato is a rate per unit of duration, unlike in PunchWave: 10 over a duration of 0.5
    // makes 5 steps and 6 keys. The minimum of 2 leaves at least one key between the zero ends.
    const int steps = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * core.duration)));
    // The standard fixes this engine's sequence but not how the distribution maps it, so the same
    // seed can give other keys under another standard library.
    std::minstd_rand rng(core.system ? core.system->NextSeed() : 1u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float wander = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
    keys.assign(static_cast<size_t>(steps) + 1, Vector3(0));
    Vector3 previous(0);
    for (int i = 1; i < steps; ++i) {
      Vector3 r;
      // Draws again when the vector is very short, since normalising one near zero gives no
      // dependable direction.
      do {
        r = Vector3(unit(rng), unit(rng), unit(rng));
      } while (glm::length(r) < 0.1f);
      r = glm::normalize(r);
      // Mostly back the way it came, wandering off by up to `randomness`.
      Vector3 dir = r;
      if (previous != Vector3(0)) {
        const Vector3 back = -previous;
        // A wander of 0 goes straight back and 1 takes the random direction as it is. At 0.5, an r
        // exactly opposite to back cancels it out, and back is then used alone.
        const Vector3 mixed = back + (r - back) * wander;
        dir = glm::length(mixed) > 1e-4f ? glm::normalize(mixed) : back;
      }
      previous = dir;
      // With 5 steps the inner keys are scaled by 0.8, 0.6, 0.4 and 0.2.
      const float magnitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
      // Multiplied per component, so an axis with zero strength stays still.
      keys[static_cast<size_t>(i)] = dir * strength * magnitude;
    }
  }
  Vector3 At(float e) const {
    if (keys.size() < 2 || e <= 0 || e >= 1) return Vector3(0);
    const float x = e * static_cast<float>(keys.size() - 1);
    // Keeps i + 1 inside the list should x round up to the last key. With 6 keys and e = 0.5, x is
    // 2.5, halfway between keys 2 and 3.
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    const float f = x - static_cast<float>(i);
    return keys[i] + (keys[i + 1] - keys[i]) * f;
  }
};

template <class Access, class Wave>
class OffsetTween final : public TweenCore {
 public:
  // The wave already shapes the motion, and another ease would stretch and squeeze its swings.
  OffsetTween(Access access, Wave wave) : access_(access), wave_(std::move(wave)) { ease = Ease::Linear; }
  void Startup() override {
    start_ = access_.Get();
    // Has to wait until now, because the core's duration and system are set only after
    // construction, and ShakeWave reads both.
    wave_.Prepare(*this);
  }
  void Render(int loopIndex, float localTime, bool /*fire*/) override {
    access_.Apply(start_, wave_.At(LoopFraction(loopIndex, localTime)));
  }

 private:
  Access access_;
  Wave wave_;
  decltype(std::declval<Access>().Get()) start_{};
};

// --- text -----------------------------------------------------------------------------------------

class TextTween final : public TweenCore {
 public:
  TextTween(std::function<std::string()> get, std::function<void(const std::string&)> set, std::string text,
            bool rich)
      : get_(std::move(get)), set_(std::move(set)), given_(std::move(text)), rich_(rich) {}
  void Startup() override {
    if (fixed_) return;
    from_ = get_ ? get_() : std::string();
    // A relative tween appends, and the reveal also runs over the text already there. Adding "cd"
    // to "ab" shows no change until the fraction reaches 0.75.
    to_ = relative ? from_ + given_ : given_;
  }
  void MakeFrom(bool /*relativeFrom*/) override {
    if (started || fixed_ || !TargetAlive()) return;
    to_ = get_ ? get_() : std::string();
    // The given text is used whole as the start; neither form of relative applies here.
    from_ = given_;
    fixed_ = true;
    if (set_) set_(from_);
  }
  void Render(int loopIndex, float localTime, bool /*fire*/) override {
    if (set_) set_(tween::RevealText(from_, to_, LoopFraction(loopIndex, localTime), rich_));
  }

 private:
  std::function<std::string()> get_;
  std::function<void(const std::string&)> set_;
  std::string given_;
  std::string from_;
  std::string to_;
  bool rich_;
  bool fixed_ = false;
};

// Byte offsets where each visible character starts: a UTF-8 code point; with rich text a whole
// <tag> is invisible.
std::vector<size_t> VisibleStarts(const std::string& s, bool rich) {
  std::vector<size_t> starts;
  size_t i = 0;
  while (i < s.size()) {
    if (rich && s[i] == '<') {
      const size_t close = s.find('>', i + 1);
      // A tag needs a closing bracket, something inside, and no second opening bracket before the
      // close; otherwise the bracket counts as a visible character. When no further opening
      // bracket exists, find returns npos, which is larger than close and passes. An "a", a
      // three-byte tag and a "c" give starts 0 and 4.
      if (close != std::string::npos && close > i + 1 && s.find('<', i + 1) > close) {
        i = close + 1;
        continue;
      }
    }
    starts.push_back(i);
    // Steps over the UTF-8 continuation bytes too, so text is never cut inside a code point.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return starts;
}

template <class Core>
Tween AddCore(std::unique_ptr<Core> core, Transform& t, float duration) {
  core->target = TweenTarget(&t);
  // Negative and NaN durations both fail the comparison and become 0.
  core->duration = duration > 0 ? duration : 0;
  return TweenSystem::Get().Add(std::move(core));
}

template <class Access, class Wave>
Tween AddOffset(Transform& t, Access access, Wave wave, float duration) {
  return AddCore(std::make_unique<OffsetTween<Access, Wave>>(access, std::move(wave)), t, duration);
}

}  // namespace

namespace tween {

Tween Float(float from, float to, float duration, std::function<void(float)> onValue, TweenTarget target) {
  VirtualAccess<float> access;
  // The wrapper is made only for a real callback; wrapping an empty one would look callable and
  // throw when invoked.
  if (onValue) access.onValue = [fn = std::move(onValue)](const float& v) { fn(v); };
  access.last = from;
  auto core = std::make_unique<ValueTween<float, VirtualAccess<float>>>(std::move(access), to);
  core->FixStart(from);
  core->target = std::move(target);
  core->duration = duration > 0 ? duration : 0;
  return TweenSystem::Get().Add(std::move(core));
}

Tween Alpha(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
            float endAlpha, float duration) {
  auto read = [get] { return get ? get().a : 0.0f; };
  auto write = [get, set](const float& a) {
    if (!set) return;
    // The colour is read afresh for each write, so changes other code makes to red, green and blue
    // during the tween are kept.
    Color c = get ? get() : Color();
    c.a = a;
    set(c);
  };
  return To<float>(std::move(target), read, write, endAlpha, duration);
}

Tween Text(TweenTarget target, std::function<std::string()> get, std::function<void(const std::string&)> set,
           std::string endText, float duration, bool richText) {
  auto core = std::make_unique<TextTween>(std::move(get), std::move(set), std::move(endText), richText);
  core->target = std::move(target);
  core->duration = duration > 0 ? duration : 0;
  return TweenSystem::Get().Add(std::move(core));
}

Tween DelayedCall(float delay, std::function<void()> callback, bool unscaledTime, TweenTarget target) {
  // The wait is the duration of a tween that writes no value, so the call can be paused, killed or
  // tied to a target like other tweens.
  Tween t = Float(0, 1, delay, nullptr, std::move(target));
  t.SetEase(Ease::Linear).SetUpdate(unscaledTime).OnComplete(std::move(callback));
  return t;
}

std::string RevealText(const std::string& from, const std::string& to, float fraction, bool richText) {
  const std::vector<size_t> toStarts = VisibleStarts(to, richText);
  const size_t n = toStarts.size();
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  // The small addition makes up for rounding: a product meant to be 3 may come out as 2.9999998
  // and would show only 2 characters.
  const size_t shown = std::min(n, static_cast<size_t>(std::floor(f * static_cast<float>(n) + 1e-4f)));
  // Also covers a new text with no visible characters, and keeps the index below in range. Tags
  // after the last visible character arrive here.
  if (shown >= n) return to;
  // The new text up to its next hidden character, then what the old text still has beyond it.
  std::string out = to.substr(0, toStarts[shown]);
  const std::vector<size_t> fromStarts = VisibleStarts(from, richText);
  // Old characters are replaced position by position. Going from "abcd" to "XY", halfway gives
  // "Xbcd"; the surplus "cd" goes only when the whole new text is returned.
  if (shown < fromStarts.size()) out += from.substr(fromStarts[shown]);
  return out;
}

Tween Move(Transform& t, const Vector3& to, float duration) {
  return Make<Vector3>(&t, PositionAccess{&t}, to, duration);
}
// The template arguments are the axis index (0, 1, 2 for x, y, z) and whether the position is in
// world space.
Tween MoveX(Transform& t, float to, float duration) {
  return Make<float>(&t, AxisAccess<0, true>{&t}, to, duration);
}
Tween MoveY(Transform& t, float to, float duration) {
  return Make<float>(&t, AxisAccess<1, true>{&t}, to, duration);
}
Tween MoveZ(Transform& t, float to, float duration) {
  return Make<float>(&t, AxisAccess<2, true>{&t}, to, duration);
}
Tween LocalMove(Transform& t, const Vector3& to, float duration) {
  return Make<Vector3>(&t, LocalPositionAccess{&t}, to, duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) {
  return Make<float>(&t, AxisAccess<0, false>{&t}, to, duration);
}
Tween LocalMoveY(Transform& t, float to, float duration) {
  return Make<float>(&t, AxisAccess<1, false>{&t}, to, duration);
}
Tween LocalMoveZ(Transform& t, float to, float duration) {
  return Make<float>(&t, AxisAccess<2, false>{&t}, to, duration);
}

// In Fast and FastBeyond360 euler is the rotation to reach, unless the tween is relative; in the
// add modes it is the amount to turn by.
Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  return AddCore(std::make_unique<RotationTween<true>>(&t, mode, euler), t, duration);
}
Tween LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  return AddCore(std::make_unique<RotationTween<false>>(&t, mode, euler), t, duration);
}
Tween RotateQuaternion(Transform& t, const Quaternion& to, float duration) {
  return AddCore(std::make_unique<RotationTween<true>>(&t, to), t, duration);
}
Tween LocalRotateQuaternion(Transform& t, const Quaternion& to, float duration) {
  return AddCore(std::make_unique<RotationTween<false>>(&t, to), t, duration);
}

Tween Scale(Transform& t, const Vector3& to, float duration) {
  return Make<Vector3>(&t, ScaleAccess{&t}, to, duration);
}
// Every axis ends at the same value, so an uneven scale of 1, 2, 1 tweened to 3 ends as 3, 3, 3.
Tween ScaleUniform(Transform& t, float to, float duration) { return Scale(t, Vector3(to), duration); }
Tween ScaleX(Transform& t, float to, float duration) {
  return Make<float>(&t, ScaleAxisAccess<0>{&t}, to, duration);
}
Tween ScaleY(Transform& t, float to, float duration) {
  return Make<float>(&t, ScaleAxisAccess<1>{&t}, to, duration);
}
Tween ScaleZ(Transform& t, float to, float duration) {
  return Make<float>(&t, ScaleAxisAccess<2>{&t}, to, duration);
}

Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return AddOffset(t, OffsetLocalPosition{&t}, PunchWave{punch, vibrato, elasticity}, duration);
}
Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return AddOffset(t, OffsetLocalScale{&t}, PunchWave{punch, vibrato, elasticity}, duration);
}
Tween PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return AddOffset(t, OffsetLocalRotation{&t}, PunchWave{punch, vibrato, elasticity}, duration);
}

Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  // The empty braces are the wave's keys, which Prepare fills when the tween starts.
  return AddOffset(t, OffsetLocalPosition{&t}, ShakeWave{strength, vibrato, randomness, fadeOut, {}},
                   duration);
}
Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  return AddOffset(t, OffsetLocalRotation{&t}, ShakeWave{strength, vibrato, randomness, fadeOut, {}},
                   duration);
}
Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                 bool fadeOut) {
  return AddOffset(t, OffsetLocalScale{&t}, ShakeWave{strength, vibrato, randomness, fadeOut, {}}, duration);
}

// The sequence is itself a core owned by the system and driven at top level, while tweens with a
// parent are skipped by the pass.
Sequence NewSequence() {
  return Sequence(TweenSystem::Get().Add(std::make_unique<tween_detail::SequenceCore>()));
}

// This and the controls below look up the current world's system on each call, so they do not
// reach tweens of another world.
int Kill(const std::string& id, bool complete) { return TweenSystem::Get().Kill(id, complete); }
int KillTweensOf(const Object* target, bool complete) {
  return TweenSystem::Get().KillTweensOf(target, complete);
}
// Overload choice depends on the static type: a pointer to a class known to derive from Object
// takes the form above, but one that is only forward declared lands here.
int KillTweensOf(const void* asset, bool complete) {
  return TweenSystem::Get().KillTweensOf(asset, complete);
}
int KillAll(bool complete) { return TweenSystem::Get().KillAll(complete); }
int Complete(const std::string& id) { return TweenSystem::Get().Complete(id); }
int Restart(const std::string& id, bool includeDelay) { return TweenSystem::Get().Restart(id, includeDelay); }
int Rewind(const std::string& id) { return TweenSystem::Get().Rewind(id); }
int Play(const std::string& id) { return TweenSystem::Get().Play(id); }
int Pause(const std::string& id) { return TweenSystem::Get().Pause(id); }
bool IsTweening(const Object* target) { return TweenSystem::Get().IsTweening(target); }
bool IsTweening(const void* asset) { return TweenSystem::Get().IsTweening(asset); }
int PlayingCount() { return TweenSystem::Get().PlayingCount(); }

}  // namespace tween
}  // namespace engine
