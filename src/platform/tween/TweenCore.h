// The tween engine's internal model: one TweenCore per running tween, the timing every tween shares
// (delay, loops, ease, callbacks, completion) and the sequence that drives other cores. Modules that
// add their own kinds of tween derive from TweenCore or, far more often, use ValueTween.
#pragma once

#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TweenSystem;

namespace tween_detail {

struct TweenCallbacks {
  std::function<void()> onPlay;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onKill;
};

// Timing shared by every tween. Positions are seconds since the start, delay excluded, across all
// loops. The derived class reads its start values in Startup and writes in Render; both are only
// called while the target is alive.
class TweenCore {
 public:
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // --- settings --------------------------------------------------------------------------------
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float overshoot = kEaseDefault;
  float period = kEaseDefault;
  std::shared_ptr<const AnimationCurve> curve;
  bool unscaled = false;
  bool relative = false;
  bool autoKill = true;
  std::string id;
  TweenTarget target;
  TweenTarget link;                           // a second life the tween depends on (SetLink); empty: none
  std::unique_ptr<TweenCallbacks> callbacks;  // allocated on the first callback set

  // --- state -------------------------------------------------------------------------------------
  bool paused = false;
  bool started = false;  // Startup has run
  bool complete = false;
  bool killed = false;
  bool playPending = true;  // OnPlay is due when it next plays past its delay
  SequenceCore* parent = nullptr;
  float delayElapsed = 0;
  double position = 0;
  int cycle = 0;  // the loop being played, from 0
  // Bumped by every jump (Goto, Restart, Rewind, Complete, Kill): code that fired a callback checks
  // it to learn that the callback took the tween elsewhere and it must not carry on.
  uint32_t epoch = 0;

  // Set by the system when it takes the core.
  TweenSystem* system = nullptr;
  uint32_t slot = 0;
  uint32_t generation = 0;

  bool TargetAlive() const { return target.Alive() && link.Alive(); }
  bool Endless() const { return loops < 0; }
  // All loops, delay excluded (infinite for endless tweens).
  double LoopSpan() const;
  // The eased fraction of one loop at `t` (0..1), through the curve when there is one.
  float EasedFraction(float t) const;
  // The eased fraction for a moment of a loop, mirrored on the way back of a yoyo.
  float LoopFraction(int loopIndex, float localTime) const;
  TweenCallbacks& Callbacks();

  // The system's per-frame step for a top-level tween.
  void Advance(float deltaTime);
  // Moves to a position and writes the value there. Forward moves with `fire` run the callbacks.
  void Goto(double newPosition, bool fire);
  // A sequence's step for a tween it holds: `local` counts from the tween's place in the sequence,
  // its delay included; negative and delay-time values put it back at its start.
  void NestedGoto(double local, bool fire);
  void Restart(bool includeDelay);
  void Rewind();
  void Complete();
  void Kill(bool completeFirst);
  void Play();
  void Pause();
  // Startup once, then (with `fire`) OnPlay when due and OnStart the first time.
  void BeginPlay(bool fire = true);

  // --- for derived tweens ----------------------------------------------------------------------
  // Reads the start value(s); runs once, when the tween first starts.
  virtual void Startup() = 0;
  // Writes the value of loop `loopIndex` at `localTime` (0..duration). `fire`: callbacks allowed.
  virtual void Render(int loopIndex, float localTime, bool fire) = 0;
  // From(): take the given value as the start, the current one as the end, and write it now.
  virtual void MakeFrom(bool /*relativeFrom*/) {}
  // Sequences need the end and start of every loop they pass; plain tweens only the last value.
  virtual bool WalksLoops() const { return false; }
  // Children of a sequence die with it.
  virtual void OnKilled() {}
  virtual void ForEachChild(const std::function<void(TweenCore&)>& /*fn*/) {}

 protected:
  void Fire(std::function<void()> TweenCallbacks::*which);

 private:
  void Land(int loopIndex, float localTime, bool reachedEnd, bool fire);
};

// A timeline of child cores and callbacks.
class SequenceCore final : public TweenCore {
 public:
  struct Item {
    TweenCore* tween = nullptr;  // owned by the system; null for a callback
    std::function<void()> callback;
    double at = 0;
    double span = 0;
  };

  SequenceCore() { ease = Ease::Linear; }
  bool Add(TweenCore* child, double at);
  void AddCallback(std::function<void()> callback, double at);
  void Shift(double seconds);
  double LastTweenAt() const { return lastTweenAt_; }

  void Startup() override;
  void Render(int loopIndex, float localTime, bool fire) override;
  bool WalksLoops() const override { return true; }
  void OnKilled() override;
  void ForEachChild(const std::function<void(TweenCore&)>& fn) override;

 private:
  void MoveTo(double to, bool fire);
  std::vector<Item> items_;
  double lastTweenAt_ = 0;
  double playhead_ = -1;  // within one loop; -1 before the first step
};

}  // namespace tween_detail
}  // namespace engine
