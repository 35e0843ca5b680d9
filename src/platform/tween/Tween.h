// Tween handles: cheap values naming one running tween (or sequence) of the current world, with
// the fluent settings and the controls. A handle stays safe after its tween ended: it then reads
// as inactive and every call on it does nothing.
#pragma once

#include "platform/core/Object.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

namespace tween_detail {
class TweenCore;
class SequenceCore;
}  // namespace tween_detail

// How a tween with more than one loop plays the next one: from the start again, backwards, or
// from where the last one ended (each loop adds the change once more).
enum class LoopType { Restart, Yoyo, Incremental };

// Rotation tweens: Fast takes the shortest way to the end rotation; FastBeyond360 turns through
// the Euler angles as given (720 on y is two whole turns); the Add modes turn by the given angles
// about the world or the object's own axes, adding to whatever else rotates the object.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

// What a tween animates, for liveness and for kill-by-target: a scene object (component or game
// object), or a shared asset (a material) that counts as alive while someone holds it. A tween
// whose target is gone is killed before it writes again.
class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(const Object* object);  // NOLINT(google-explicit-constructor): null means "no target"
  template <class A>
  TweenTarget(const std::shared_ptr<A>& asset)  // NOLINT(google-explicit-constructor)
      : asset_(std::static_pointer_cast<const void>(std::shared_ptr<const A>(asset))),
        key_(asset.get()),
        kind_(asset ? Kind::Asset : Kind::None) {}

  // Alive: a scene object not destroyed (nor being destroyed this frame), or an asset still held.
  bool Alive() const;
  // The address kill-by-target compares with.
  const void* Key() const { return key_; }
  // The game object of a component target (so killing by game object reaches its components).
  const void* OwnerKey() const { return owner_; }
  bool Empty() const { return kind_ == Kind::None; }

 private:
  enum class Kind : uint8_t { None, Object, Asset };
  Ref<Object> object_;
  std::weak_ptr<const void> asset_;
  const void* key_ = nullptr;
  const void* owner_ = nullptr;
  Kind kind_ = Kind::None;
};

class Tween {
 public:
  Tween() = default;

  // --- settings: meant right after creation; ease, loops and callbacks may change later -------
  Tween& SetEase(Ease ease, float overshoot = kEaseDefault, float period = kEaseDefault);
  // A keyframed curve as the ease; its keyed time range is played over the duration.
  Tween& SetEase(const AnimationCurve& curve);
  // Seconds before the tween starts (and reads its start value). Ignored once it has started.
  Tween& SetDelay(float seconds);
  // Total number of loops; -1 loops for ever. Ignored once it has started.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  // Swaps ends: jumps to the given value now and tweens back to the current one. With `relative`
  // (or SetRelative before) the given value is an offset from the current one.
  Tween& From(bool relative = false);
  // Real time instead of game time: keeps running while the time scale is 0.
  Tween& SetUpdate(bool unscaledTime);
  // Group name for the id-wide controls (tween::Restart("IsOpen") ...). Empty: no group.
  Tween& SetId(std::string id);
  // On by default: a finished tween is removed. Off keeps it (completed, still restartable).
  Tween& SetAutoKill(bool autoKill);
  // The tween also dies with `owner` (an authored set, a behaviour whose tween it is), like with its target.
  Tween& SetLink(const Object* owner);

  // --- callbacks, run inside the tween pass of the frame --------------------------------------
  // Each time it begins playing after its delay: the first time, after Play() following a
  // Pause() or Rewind(), and after every Restart(). Runs before OnStart.
  Tween& OnPlay(std::function<void()> callback);
  // Once in the tween's life, when it first starts after its delay (start values are read then).
  Tween& OnStart(std::function<void()> callback);
  // After every step that wrote a value.
  Tween& OnUpdate(std::function<void()> callback);
  // At the end of each loop (the last one included).
  Tween& OnStepComplete(std::function<void()> callback);
  // Once, when the last loop ends (never for endless loops unless Complete() is called).
  Tween& OnComplete(std::function<void()> callback);
  // When it is killed (completing with auto-kill on counts); not when the world goes away.
  Tween& OnKill(std::function<void()> callback);

  // --- controls ---------------------------------------------------------------------------------
  // Removes it; with `complete` it first jumps to the end and fires OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end (of the current loop for endless ones) and fires OnComplete.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start value at once, then plays again (its delay too unless told otherwise).
  void Restart(bool includeDelay = true);
  // Back to the start value at once and paused; Play() resumes from the start.
  void Rewind();
  // Moves to `seconds` (loops included, delay excluded) and plays or stays paused.
  void Goto(float seconds, bool andPlay = false);

  // --- queries ------------------------------------------------------------------------------------
  // Not killed, not finished with auto-kill, and its target alive.
  bool IsActive() const;
  // Active, not paused and not complete (a tween waiting out its delay counts as playing).
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played since its start, delay excluded; with includeLoops false, within the loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop's duration, or all loops' (-1 for endless) with includeLoops.
  float Duration(bool includeLoops = false) const;
  int CompletedLoops() const;
  const std::string& Id() const;

  bool operator==(const Tween&) const = default;
  explicit operator bool() const { return IsActive(); }

  // Internal: the tween behind the handle, or null once it is gone.
  tween_detail::TweenCore* Core() const;
  static Tween FromCore(const tween_detail::TweenCore& core);

 private:
  uint32_t world_ = 0;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks played as one tween. Tweens put into a sequence belong to it
// (their own handles keep working for queries; the sequence drives them). Build it before it
// starts: additions after its first frame are refused with an error.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(const Tween& t) : Tween(t) {}

  // After everything added so far.
  Sequence& Append(Tween tween);
  // At the same time as the tween appended (or inserted) last.
  Sequence& Join(Tween tween);
  // At `seconds` from the sequence's start, whatever else runs then.
  Sequence& Insert(float seconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything added so far later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

 private:
  tween_detail::SequenceCore* SequenceCore() const;
};

}  // namespace engine
