// Timing every tween shares (delay, loops, completion, callbacks), and the sequence timeline.
#include "platform/tween/TweenCore.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween_detail {
namespace {
// A huge frame step over a tiny looping tween must not run its loop callbacks without bound.
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

// A loop count of 0 counts as one loop, and the product is taken in double so long runs keep their
// precision: duration 2 with 3 loops gives 6.
double TweenCore::LoopSpan() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * std::max(loops, 1);
}

float TweenCore::EasedFraction(float t) const {
  if (ease == Ease::Custom) {
    // A missing or empty curve falls back to linear. Otherwise 0..1 is stretched over the curve's
    // own time range: with keys from 0 to 2, t 0.25 is evaluated at 0.5.
    if (!curve || curve->Empty()) return std::clamp(t, 0.0f, 1.0f);
    const float a = curve->StartTime();
    const float b = curve->EndTime();
    return curve->Evaluate(a + (b - a) * std::clamp(t, 0.0f, 1.0f));
  }
  return EaseValue(ease, t, overshoot, period);
}

float TweenCore::LoopFraction(int loopIndex, float localTime) const {
  float t = duration > 0 ? localTime / duration : 1.0f;
  // Odd yoyo loops are mirrored before easing, so the way back retraces the same values: a quarter
  // into loop 1 eases 0.75.
  if (loopType == LoopType::Yoyo && (loopIndex & 1)) t = 1 - t;
  return EasedFraction(t);
}

TweenCallbacks& TweenCore::Callbacks() {
  if (!callbacks) callbacks = std::make_unique<TweenCallbacks>();
  return *callbacks;
}

void TweenCore::Fire(std::function<void()> TweenCallbacks::*which) {
  if (!callbacks) return;
  std::function<void()>& stored = (*callbacks).*which;
  if (!stored) return;
  // Moved out while it runs, so a callback may replace itself; put back unless it did.
  std::function<void()> fn = std::move(stored);
  // A moved-from function has no guaranteed state, so it is emptied here for the test after the
  // call to be reliable.
  stored = nullptr;
  fn();
  std::function<void()>& again = (*callbacks).*which;
  if (!again) again = std::move(fn);
}

void TweenCore::Advance(float deltaTime) {
  // A tween inside a sequence gets its time from the parent through NestedGoto, so stepping it
  // here too would move it twice.
  if (killed || parent) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  // Written as a negated comparison so that a NaN step is refused along with zero and negative
  // ones.
  if (paused || complete || !(deltaTime > 0)) return;
  if (delayElapsed < delay) {
    delayElapsed += deltaTime;
    if (delayElapsed < delay) return;
    // Time beyond the delay is not lost: with delay 1, 0.9 elapsed and a step of 0.3, the tween
    // itself advances by 0.2.
    deltaTime = delayElapsed - delay;
    delayElapsed = delay;
  }
  BeginPlay();
  if (killed || paused || complete) return;
  Goto(position + deltaTime, true);
}

void TweenCore::BeginPlay(bool fire) {
  const bool first = !started;
  if (first) {
    if (!TargetAlive()) {
      Kill(false);
      return;
    }
    started = true;
    Startup();
  }
  if (!fire) return;
  // If onPlay kills, restarts or moves the tween, the epoch changes and onStart is not fired for
  // the abandoned start.
  const uint32_t my = epoch;
  if (playPending) {
    playPending = false;
    Fire(&TweenCallbacks::onPlay);
    if (killed || epoch != my) return;
  }
  if (first) Fire(&TweenCallbacks::onStart);
}

void TweenCore::Goto(double newPosition, bool fire) {
  if (killed) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  const uint32_t my = ++epoch;
  // A jump can come before any normal start, so the start values are read here, without onPlay or
  // onStart.
  if (!started) {
    started = true;
    Startup();
  }
  const bool finite = loops >= 0;
  const int loopCount = finite ? std::max(loops, 1) : 0;
  double p = std::max(0.0, newPosition);
  int newCycle;
  float local;
  bool end = false;
  if (duration <= 0) {
    // Zero length: the end value at once (endless ones stay on it).
    newCycle = finite ? loopCount - 1 : cycle;
    local = 0;
    end = finite;
    p = 0;
  } else if (finite && p >= LoopSpan()) {
    // The exact end belongs to the last loop, not to the start of one more: duration 2, 3 loops
    // and position 7 give position 6, cycle 2, local time 2.
    p = LoopSpan();
    newCycle = loopCount - 1;
    local = duration;
    end = true;
  } else {
    const double whole = std::floor(p / duration);
    newCycle = whole > std::numeric_limits<int>::max() - 1 ? std::numeric_limits<int>::max() - 1
                                                           : static_cast<int>(whole);
    // The division can round up to the loop count just short of the end, so the index is held to
    // the last loop.
    if (finite) newCycle = std::min(newCycle, loopCount - 1);
    local = static_cast<float>(p - static_cast<double>(newCycle) * duration);
  }
  if (newCycle > cycle) {
    // Only forward moves walk the loops passed, and only the latest 1000 of them: going from cycle
    // 0 to 5000 starts the walk at 4000.
    const int first = std::max(cycle, newCycle - kMaxLoopsPerStep);
    for (int c = first; c < newCycle; ++c) {
      if (WalksLoops()) Render(c, duration, fire);
      if (killed || epoch != my) return;
      // Stored before the callback, which therefore already sees the next loop. The last loop of a
      // finite tween gets its onStepComplete from Land instead.
      cycle = c + 1;
      if (fire) Fire(&TweenCallbacks::onStepComplete);
      if (killed || epoch != my) return;
      if (!TargetAlive()) {
        Kill(false);
        return;
      }
      // Takes a sequence silently from the end of one loop to the start of the next, which makes
      // its children due to play again.
      if (WalksLoops()) Render(c + 1, 0, false);
    }
  }
  cycle = newCycle;
  position = p;
  Land(newCycle, local, end, fire);
}

void TweenCore::Land(int loopIndex, float localTime, bool reachedEnd, bool fire) {
  const uint32_t my = epoch;
  Render(loopIndex, localTime, fire);
  if (killed || epoch != my) return;
  if (fire) Fire(&TweenCallbacks::onUpdate);
  if (killed || epoch != my) return;
  if (!reachedEnd) {
    // Landing short of the end revives a finished tween, so it can complete and fire onComplete
    // again.
    complete = false;
    return;
  }
  if (complete) return;
  complete = true;
  if (fire) {
    Fire(&TweenCallbacks::onStepComplete);
    if (killed || epoch != my) return;
    Fire(&TweenCallbacks::onComplete);
    if (killed || epoch != my) return;
  }
  // A child stays alive at its end because its sequence may loop or move backwards over it.
  if (autoKill && !parent) Kill(false);
}

void TweenCore::NestedGoto(double local, bool fire) {
  if (killed) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  if (local < delay) {
    // Before its slot (or inside its delay): back at the start, and due to play again.
    playPending = true;
    // Writes the start value only if the tween had left it, so a waiting child does not overwrite
    // its target on every step.
    if (started && (position != 0 || cycle != 0 || complete)) {
      ++epoch;
      cycle = 0;
      position = 0;
      complete = false;
      Render(0, 0, false);
    }
    return;
  }
  const uint32_t my = epoch;
  BeginPlay(fire);
  if (killed || epoch != my) return;
  Goto(local - delay, fire);
}

void TweenCore::Restart(bool includeDelay) {
  if (killed || parent) return;
  ++epoch;
  complete = false;
  paused = false;
  playPending = true;
  // Filling the elapsed delay skips it on the next step. Startup is not run again, so the start
  // values first read are kept and onStart stays silent, while onPlay is due.
  delayElapsed = includeDelay ? 0 : delay;
  cycle = 0;
  position = 0;
  if (started && TargetAlive()) Render(0, 0, false);
}

void TweenCore::Rewind() {
  if (killed || parent) return;
  ++epoch;
  complete = false;
  paused = true;
  playPending = true;
  delayElapsed = 0;
  cycle = 0;
  position = 0;
  if (started && TargetAlive()) Render(0, 0, false);
}

void TweenCore::Complete() {
  if (killed || parent || complete) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  const uint32_t my = ++epoch;
  delayElapsed = delay;
  BeginPlay();
  if (killed || epoch != my) return;
  // An endless tween has an infinite span, so it finishes at the end of the loop it is in.
  if (Endless()) {
    Land(cycle, duration, true, true);
  } else {
    Goto(LoopSpan(), true);
  }
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !parent) Complete();
  // Completing may already have killed the tween through autoKill or a callback, and onKill must
  // not fire twice.
  if (killed) return;
  killed = true;
  ++epoch;
  if (system) system->MarkDirty();
  Fire(&TweenCallbacks::onKill);
  OnKilled();
}

void TweenCore::Play() {
  // A finished tween needs Restart or Rewind first. One already playing is left alone, so onPlay
  // does not repeat.
  if (killed || parent || complete) return;
  if (paused) {
    paused = false;
    playPending = true;
  }
}

void TweenCore::Pause() {
  if (killed || parent) return;
  paused = true;
}

// --- sequences ------------------------------------------------------------------------------------

bool SequenceCore::Add(TweenCore* child, double at) {
  if (!child || child == this) return false;
  if (child->Endless()) {
    Log::Warning("An endless tween inside a sequence plays one loop");
    child->loops = 1;
  }
  child->parent = this;
  child->paused = false;
  // The span is fixed here, so the child's delay, duration and loops must be set beforehand. Delay
  // 0.5, duration 1 and 2 loops span 2.5; placed at 3, they stretch the sequence to at least 5.5.
  const double span = static_cast<double>(child->delay) + child->LoopSpan();
  items_.push_back({child, {}, at, span});
  lastTweenAt_ = at;
  duration = static_cast<float>(std::max<double>(duration, at + span));
  return true;
}

void SequenceCore::AddCallback(std::function<void()> callback, double at) {
  items_.push_back({nullptr, std::move(callback), at, 0});
  duration = static_cast<float>(std::max<double>(duration, at));
}

void SequenceCore::Shift(double seconds) {
  for (Item& it : items_) it.at += seconds;
  lastTweenAt_ += seconds;
  duration = static_cast<float>(duration + seconds);
}

void SequenceCore::Startup() {
  // Stable, so items at the same time keep the order they were added in. It runs once, at the
  // first start, and MoveTo relies on the order.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceCore::Render(int loopIndex, float localTime, bool fire) {
  float t = duration > 0 ? localTime / duration : 1.0f;
  if (loopType == LoopType::Yoyo && (loopIndex & 1)) t = 1 - t;
  // The clamp keeps an overshooting ease from pushing the playhead outside the timeline.
  const double to =
      std::clamp(static_cast<double>(EasedFraction(t)) * duration, 0.0, static_cast<double>(duration));
  MoveTo(to, fire);
}

void SequenceCore::MoveTo(double to, bool fire) {
  const double from = playhead_;
  if (to == from) return;
  playhead_ = to;
  const uint32_t my = epoch;
  if (to > from) {
    for (Item& it : items_) {
      if (it.tween) {
        TweenCore* c = it.tween;
        if (c->killed || to < it.at) continue;
        // The playhead is -1 before the first step, which is not a real time, so no item counts as
        // finished then.
        if (from >= 0 && from >= it.at + it.span) continue;  // already at its end
        c->NestedGoto(std::min(to - it.at, it.span), fire);
      } else if (fire && it.callback && from < it.at && it.at <= to) {
        std::function<void()> fn = std::move(it.callback);
        it.callback = nullptr;
        fn();
        if (!it.callback) it.callback = std::move(fn);
      }
      if (killed || epoch != my) return;
    }
    return;
  }
  // Backwards: later items first, so what started earliest writes last.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& it = items_[i];
    if (!it.tween || it.tween->killed) continue;
    if (from < it.at) continue;           // never entered
    if (to >= it.at + it.span) continue;  // stays at its end
    // A target before the item gives a negative local time, which puts the child back at its
    // start. Moving backwards fires no callbacks.
    it.tween->NestedGoto(to - it.at, false);
    if (killed || epoch != my) return;
  }
}

void SequenceCore::OnKilled() {
  for (Item& it : items_) {
    if (it.tween) it.tween->Kill(false);
  }
}

void SequenceCore::ForEachChild(const std::function<void(TweenCore&)>& fn) {
  for (Item& it : items_) {
    if (it.tween) fn(*it.tween);
  }
}

}  // namespace engine::tween_detail
